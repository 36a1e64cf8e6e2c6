// Pictures made larger for screens of more device pixels per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

// src holds sw x sh pixels; the result dw x dh. Smooth blends the four
// source pixels around each one, all four bytes alike (drawn pictures);
// otherwise each pixel copies the source pixel it falls on, so a picture of
// few colours keeps its colours and its hard edges.
std::vector<uint32_t> Resample(std::span<const uint32_t> src, int sw, int sh, int dw, int dh, bool smooth);

}  // namespace gdi
