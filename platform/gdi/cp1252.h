// Text bytes are cp1252: Latin-1 with typographic marks in 0x80..0x9F.
#pragma once

#include <array>
#include <cstdint>

namespace gdi {

// The Unicode code point a byte stands for; 0 for the five bytes cp1252 leaves unused.
constexpr unsigned Cp1252CodePoint(unsigned char c) {
    constexpr std::array<uint16_t, 32> kHighControls = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    return (c >= 0x80 && c < 0xA0) ? kHighControls[c - 0x80] : c;
}

}  // namespace gdi
