// A picture file of one colour, for a module's or a script's frames.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// Alpha below 255 makes every pixel see-through.
inline void WritePicture(const std::filesystem::path& path, int w, int h, int alpha = 255) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 90);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<uint8_t>(alpha);
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
}
