// BitBlt and StretchBlt: clips, sources outside their bitmap, overlapping
// copies and refused calls.
#include <gtest/gtest.h>

#include <array>

#include "platform/gdi/surface.h"
#include "support/pixel_grid.h"

using kvtest::PixelCanvas;
using kvtest::SameImage;
using Rows = std::vector<std::string>;

namespace {

// A source context holding a bitmap; the bitmap goes with it.
struct Source {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp;
    HGDIOBJ old;
    // Members initialise in declaration order, so dc already exists when SelectObject runs here.
    explicit Source(HBITMAP b) : bmp(b), old(SelectObject(dc, b)) {}
    ~Source() {
        // The old bitmap goes back first because an object still selected into a context cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

// 8-bit rows (padded to 4 bytes) from palette indices, one string per row.
HBITMAP Indexed(const Rows& rows, std::span<const COLORREF> palette) {
    // The first row sets the width, so rows must not be empty and the others need the same length.
    // The stride rounds up to four bytes: width 4 gives 4, width 5 would give 8.
    int w = static_cast<int>(rows[0].size()), stride = (w + 3) / 4 * 4;
    std::vector<uint8_t> bits(stride * rows.size());
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < w; ++x) bits[y * stride + x] = static_cast<uint8_t>(rows[y][x] - '0');
    return gdi::CreateBitmapFromBits(w, static_cast<int>(rows.size()), 8, palette, bits);
}

// The position is the digit used in the rows: 0 is black, 1 white, 2 grey, 3 red.
const std::array<COLORREF, 4> kPalette = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 0, 0)};

TEST(BitBlt, CopiesWithinTheDestinationClip) {
    Source src(Indexed({"0123", "3210"}, kPalette));
    PixelCanvas canvas(6, 4);
    // The copy covers columns 2 to 5 but the clip ends before column 5, so the fourth source pixel
    // of both rows is dropped.
    IntersectClipRect(canvas.dc(), 0, 0, 5, 4);
    EXPECT_TRUE(BitBlt(canvas.dc(), 2, 1, 4, 2, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(SameImage({"......", "..BWG.", "..RGW.", "......"}, canvas.Grid()));
}

TEST(BitBlt, SourceOutsideItsBitmapLeavesTheDestination) {
    Source src(Indexed({"11", "11"}, kPalette));
    PixelCanvas canvas(4, 3);
    // Column x reads source column x - 1. Columns 0 and 3 and the bottom row fall outside the 2 by
    // 2 bitmap and keep what they had.
    BitBlt(canvas.dc(), 0, 0, 4, 3, src.dc, -1, 0, SRCCOPY);
    EXPECT_TRUE(SameImage({".WW.", ".WW.", "...."}, canvas.Grid()));
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap) {
    Source src(Indexed({"0123"}, kPalette));
    // Pixels 0 to 2 move to 1 to 3 of the same row, giving 0012. Copying in place from left to
    // right would smear the first pixel and give 0000.
    BitBlt(src.dc, 1, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
    PixelCanvas canvas(4, 1);
    BitBlt(canvas.dc(), 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(SameImage({"BBWG"}, canvas.Grid()));
}

TEST(BitBlt, RefusesOtherOperationsAndBadContexts) {
    Source src(Indexed({"1"}, kPalette));
    PixelCanvas canvas(1, 1);
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, src.dc, 0, 0, SRCCOPY));
    // A source width of zero is refused, although the destination is a valid single pixel.
    EXPECT_FALSE(StretchBlt(canvas.dc(), 0, 0, 1, 1, src.dc, 0, 0, 0, 1, SRCCOPY));
    EXPECT_TRUE(SameImage({"."}, canvas.Grid()));
}

// A one-bit picture (the posture chart) takes the destination's colours:
// 0 bits the text colour, 1 bits the background colour.
TEST(BitBlt, OneBitSourceDrawsInTextAndBackgroundColours) {
    // The top bit is the leftmost pixel and a row fills four bytes. The first row, 1010, comes out
    // as background, text, background, text: URUR.
    const uint8_t bits[] = {0b10100000, 0, 0, 0, 0b01100000, 0, 0, 0};
    Source src(CreateBitmap(4, 2, 1, 1, bits));
    PixelCanvas canvas(4, 2);
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    BitBlt(canvas.dc(), 0, 0, 4, 2, src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(SameImage({"URUR", "RUUR"}, canvas.Grid()));

    // The colours are looked up at the time of the blit, so the same bitmap comes out differently
    // after they change.
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    SetBkColor(canvas.dc(), RGB(192, 192, 192));
    BitBlt(canvas.dc(), 0, 0, 4, 2, src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(SameImage({"LBLB", "BLLB"}, canvas.Grid()));
}

// Onto one bit, the source's background colour becomes white, the rest black.
TEST(BitBlt, ColourOntoOneBitMatchesTheSourceBackground) {
    Source src(Indexed({"0123"}, kPalette));
    // Only pixel 3 is red, so it alone becomes a 1 bit. The white pixel turns black because it
    // does not match.
    SetBkColor(src.dc, RGB(255, 0, 0));
    Source mono(CreateBitmap(4, 1, 1, 1, nullptr));
    BitBlt(mono.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    PixelCanvas canvas(4, 1);
    // Black text and white background make the 0 and 1 bits readable as B and W on the canvas.
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    BitBlt(canvas.dc(), 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(SameImage({"BBBW"}, canvas.Grid()));
}

struct Stretch {
    const char* name;
    Rows source;
    // Destination size; the source size comes from the rows, while the expected rows cover the
    // whole 6 by 4 canvas.
    int w, h;
    Rows expected;
};

void PrintTo(const Stretch& s, std::ostream* os) { *os << s.name; }

class StretchBltCases : public ::testing::TestWithParam<Stretch> {};

TEST_P(StretchBltCases, NearestNeighbour) {
    const Stretch& c = GetParam();
    Source src(Indexed(c.source, kPalette));
    PixelCanvas canvas(6, 4);
    int sw = static_cast<int>(c.source[0].size()), sh = static_cast<int>(c.source.size());
    EXPECT_TRUE(StretchBlt(canvas.dc(), 0, 0, c.w, c.h, src.dc, 0, 0, sw, sh, SRCCOPY));
    EXPECT_TRUE(SameImage(c.expected, canvas.Grid()));
}

// Destination column x reads source column x * source width / destination width, rounded down.
// Halve therefore keeps columns 0 and 2 of rows 0 and 2, and UnevenGrowth reads 0, 0, 1, 1, 2 for
// its five columns.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StretchBltCases,
    ::testing::Values(Stretch{"Double", {"01", "23"}, 4, 4, {"BBWW..", "BBWW..", "GGRR..", "GGRR..", }},
                      Stretch{"Triple", {"01"}, 6, 1, {"BBBWWW", "......", "......", "......"}},
                      Stretch{"Halve", {"0123", "3210", "1111", "2222"}, 2, 2, {"BG....", "WW....", "......", "......"}},
                      Stretch{"UnevenGrowth", {"012"}, 5, 2, {"BBWWG.", "BBWWG.", "......", "......"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmaps, DecodeEveryDepth) {
    struct Case {
        const char* name;
        int bpp;
        std::vector<COLORREF> palette;
        std::vector<uint8_t> bits;  // one row of three pixels
        std::array<COLORREF, 3> expected;
    };
    const std::vector<COLORREF> pal = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
    // In the 4-bit case 0x21 yields index 2, then 1. Index 15 lies past the three palette entries
    // and reads as black. A one-bit bitmap keeps just black or white, so its palette entry (10,
    // 10, 10) comes back as black.
    const Case cases[] = {
        {"1-bit default", 1, {}, {0b01000000, 0, 0, 0}, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}},
        {"1-bit light palette is white", 1, {RGB(255, 255, 255), RGB(10, 10, 10)}, {0b01000000, 0, 0, 0},
         {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}},
        {"4-bit high nibble first", 4, pal, {0x21, 0x00, 0, 0}, {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 0)}},
        {"4-bit index past the palette", 4, pal, {0x0F, 0x10, 0, 0}, {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 0, 0)}},
        {"8-bit", 8, pal, {2, 1, 0, 0}, {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 0, 0)}},
        {"24-bit is B G R", 24, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}, {RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}},
        {"32-bit is B G R x", 32, {}, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}, {RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}},
    };
    for (const Case& c : cases) {
        HBITMAP bmp = gdi::CreateBitmapFromBits(3, 1, c.bpp, c.palette, c.bits);
        ASSERT_NE(bmp, nullptr) << c.name;
        // Takes over the bitmap and frees it at the end of each pass.
        Source src(bmp);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(src.dc, x, 0), c.expected[x]) << c.name << " pixel " << x;
    }
}

TEST(Bitmaps, PixelsForIconsAreRgbWords) {
    const uint8_t bits[] = {1, 2, 3, 0};
    HBITMAP bmp = gdi::CreateBitmapFromBits(1, 1, 24, {}, bits);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(gdi::BitmapPixels(bmp, px, w, h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // The bytes are blue 1, green 2, red 3, while the word holds red in its high part, the reverse
    // of a COLORREF.
    EXPECT_EQ(px, std::vector<uint32_t>{0x030201});
    DeleteObject(bmp);
    EXPECT_FALSE(gdi::BitmapPixels(bmp, px, w, h));
}

TEST(Bitmaps, CreateBitmapUsesTheStandardColours) {
    // With no palette given, the nibbles 9 and 12 select from the standard sixteen colours: red
    // and blue.
    const uint8_t bits[] = {0x9C, 0, 0, 0};
    Source src(CreateBitmap(2, 1, 1, 4, bits));
    EXPECT_EQ(GetPixel(src.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(src.dc, 1, 0), RGB(0, 0, 255));
}

}  // namespace
