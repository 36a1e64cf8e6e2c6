// Writes 8-bit RGB or RGBA PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace posedraw {

bool WritePng(const std::string& path, const Image& image, bool withAlpha);

// The picture as 8-bit red, green, blue and alpha, rows top-down, as the
// PNG file would hold it.
std::vector<uint8_t> RgbaBytes(const Image& image);

}  // namespace posedraw
