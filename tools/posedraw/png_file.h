// Writes 8-bit RGB or RGBA PNG files.
#pragma once

#include <string>

#include "raster.h"

namespace posedraw {

bool WritePng(const std::string& path, const Image& image, bool withAlpha);

}  // namespace posedraw
