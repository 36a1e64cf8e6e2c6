// PNG pictures turned into stored images at the depth a script names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"

namespace rc {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // r, g, b, a; rows top-down, no padding
};

// Far above any picture the program shows (2048 x 2048), so a picture never needs more than 16 MB.
constexpr uint64_t kMaxPicturePixels = 1u << 22;

// False with a reason for anything that is not a readable PNG.
bool DecodePng(std::span<const uint8_t> file, Rgba& out, std::string& error);
// The same for a file; the reason starts with the file's name.
bool ReadPngFile(const std::filesystem::path& path, Rgba& out, std::string& error);
// Where the same picture at twice the size lies: <name>@2x.png beside it.
std::filesystem::path LargePicturePath(const std::filesystem::path& path);

// depth is 1, 4, 8 or 24; keepMask makes the alpha a transparency mask.
bool ConvertPicture(const Rgba& in, int depth, bool keepMask, res::Image& out, std::string& error);

// The 16 standard colours, in palette order.
extern const COLORREF kStandardPalette[16];

}  // namespace rc
