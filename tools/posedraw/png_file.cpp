// Writing a drawn picture as an 8-bit RGB or RGBA PNG file.
#include "png_file.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace posedraw {

// Clamps before rounding, so a value outside 0 to 255 cannot wrap: 300 gives 255, -5 gives 0 and
// 127.5 gives 128.
static unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

std::vector<uint8_t> RgbaBytes(const Image& image) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(image.Width()) * image.Height() * 4);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb p = image.At(x, y);
            for (double v : {p.r, p.g, p.b, image.AlphaAt(x, y) * 255}) bytes.push_back(Byte(v));
        }
    }
    return bytes;
}

bool WritePng(const std::string& path, const Image& image, bool withAlpha) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    const std::vector<uint8_t> rgba = RgbaBytes(image);
    std::vector<unsigned char> row(static_cast<size_t>(image.Width()) * channels);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t* in = &rgba[(static_cast<size_t>(y) * image.Width() + x) * 4];
            std::copy(in, in + channels, &row[static_cast<size_t>(x) * channels]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace posedraw
