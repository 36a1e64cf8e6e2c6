// Conversions between COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace gdi {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

constexpr uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColorref(uint32_t p) { return ToPixel(p & 0xFFFFFF); }

// A colour drawn onto a one-bit bitmap becomes black or white by brightness.
constexpr uint32_t ToMono(uint32_t p) {
    uint32_t sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? kWhite : kBlack;
}

}  // namespace gdi
