// Writes 0x00RRGGBB pixels to a PNG file, to look at what a test drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);
