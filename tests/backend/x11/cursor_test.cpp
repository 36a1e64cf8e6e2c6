// Cursor images packed into X bitmaps: bit order, row padding, masks and
// strides.
#include <gtest/gtest.h>

#include "platform/backend/x11/cursor.h"

namespace {

constexpr uint32_t B = 0x000000;
constexpr uint32_t W = 0xFFFFFF;

// 10 wide, so each X bitmap row takes two bytes and the second is partial.
TEST(CursorTest, PacksLeastSignificantBitFirstWithRowsPaddedToBytes) {
    const uint32_t pixels[] = {
        B, W, B, W, W, W, W, W, B, B,  //
        W, W, W, W, W, W, W, W, W, B,  //
    };
    // 1 = transparent, most significant bit first, rows of 4 bytes.
    const uint8_t mask[] = {
        0b01000000, 0b00000000, 0, 0,  // pixel 1 transparent
        0b00000000, 0b01000000, 0, 0,  // pixel 9 transparent
    };
    x11::CursorBitmaps bits = x11::PackCursor({pixels, 10, 2, 10}, mask);
    ASSERT_EQ(bits.source.size(), 4u);
    // Pixels 0 and 2 are black, giving 0b101. Pixel 9 of the second row is black too but
    // transparent, so its source bit stays 0.
    EXPECT_EQ(bits.source, (std::vector<unsigned char>{0b00000101, 0b00000011, 0, 0}));
    EXPECT_EQ(bits.mask, (std::vector<unsigned char>{0b11111101, 0b00000011, 0xFF, 0b00000001}));
}

// Servers lay bitmaps out their own way: rows padded to 32 bits, bits and
// bytes of each 32-bit unit in either order.
TEST(CursorTest, PacksInTheServersBitmapFormat) {
    const uint32_t pixels[] = {B, W, W, W, W, W, W, W, W, B};  // pixels 0 and 9 dark
    struct Case {
        const char* what;
        x11::BitmapFormat format;
        std::vector<unsigned char> source;
    } cases[] = {
        {"least significant first, padded to 32", {32, 32, false, false}, {0b00000001, 0b00000010, 0, 0}},
        {"most significant bit first", {32, 32, true, false}, {0b10000000, 0b01000000, 0, 0}},
        {"most significant byte first in each unit", {32, 32, false, true}, {0, 0, 0b00000010, 0b00000001}},
        {"both, in units of 16 bits", {32, 16, true, true}, {0b01000000, 0b10000000, 0, 0}},
    };
    for (const Case& c : cases) {
        x11::CursorBitmaps bits = x11::PackCursor({pixels, 10, 1, 10}, nullptr, c.format);
        EXPECT_EQ(bits.source, c.source) << c.what;
        EXPECT_EQ(bits.mask.size(), 4u) << c.what;
    }
}

TEST(CursorTest, WithoutMaskEveryPixelShows) {
    const uint32_t pixels[] = {W, 0x202020, W, 0xE0E0E0};
    x11::CursorBitmaps bits = x11::PackCursor({pixels, 2, 2, 2}, nullptr);
    EXPECT_EQ(bits.mask, (std::vector<unsigned char>{0b11, 0b11}));
    // Colors go to the nearer of the two: 0x202020 counts as black, 0xE0E0E0 as white.
    EXPECT_EQ(bits.source, (std::vector<unsigned char>{0b10, 0b00}));
}

TEST(CursorTest, ReadsRowsByStride) {
    // The fourth pixel of each row is padding and must not be read.
    const uint32_t pixels[] = {B, W, W, 0x123456, W, B, W, 0x123456};
    x11::CursorBitmaps bits = x11::PackCursor({pixels, 3, 2, 4}, nullptr);
    EXPECT_EQ(bits.source, (std::vector<unsigned char>{0b001, 0b010}));
}

}  // namespace
