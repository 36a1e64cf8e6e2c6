// Lines, rectangles and pixels drawn exactly, within clips, on surfaces and
// monochrome bitmaps.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/surface.h"
#include "support/pixel_grid.h"

using kvtest::PixelCanvas;
using kvtest::SameImage;
using Rows = std::vector<std::string>;

namespace {

struct Drawing {
    const char* name;
    std::function<void(HDC)> draw;
    Rows expected;
};

// Googletest finds this by its name and prints the entry's name instead of raw bytes.
void PrintTo(const Drawing& d, std::ostream* os) { *os << d.name; }

class Raster : public ::testing::TestWithParam<Drawing> {};

TEST_P(Raster, DrawsExactlyThesePixels) {
    PixelCanvas canvas(6, 4);
    GetParam().draw(canvas.dc());
    EXPECT_TRUE(SameImage(GetParam().expected, canvas.Grid()));
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

// The callback must not leave the brush selected, because deleting an object in use is refused and
// the brush would leak.
void WithBrush(COLORREF c, const std::function<void(HBRUSH)>& f) {
    HBRUSH b = CreateSolidBrush(c);
    f(b);
    DeleteObject(b);
}

// Entries that select nothing use the default black pen and white brush. ShallowSlope rounds y = x
// * 2 / 5 to the nearest row, so columns 0 to 4 land on rows 0, 0, 1, 1, 2, and the end at column
// 5 is left out.
const Drawing kDrawings[] = {
    {"HorizontalLineLeavesOutItsEnd", [](HDC dc) { Line(dc, 0, 1, 4, 1); },
     {"......", "BBBB..", "......", "......"}},
    {"LineDrawnBackwards", [](HDC dc) { Line(dc, 4, 1, 0, 1); }, {"......", ".BBBB.", "......", "......"}},
    {"VerticalLine", [](HDC dc) { Line(dc, 2, 0, 2, 3); }, {"..B...", "..B...", "..B...", "......"}},
    {"VerticalLineUp", [](HDC dc) { Line(dc, 2, 3, 2, 0); }, {"......", "..B...", "..B...", "..B..."}},
    {"Diagonal", [](HDC dc) { Line(dc, 0, 0, 3, 3); }, {"B.....", ".B....", "..B...", "......"}},
    {"ShallowSlope", [](HDC dc) { Line(dc, 0, 0, 5, 2); }, {"BB....", "..BB..", "....B.", "......"}},
    {"LineToMovesThePosition",
     [](HDC dc) {
         MoveTo(dc, 0, 3);
         // This stroke stops short of the corner (0, 0). The next one starts there and paints it.
         LineTo(dc, 0, 0);
         LineTo(dc, 3, 0);
     },
     {"BBB...", "B.....", "B.....", "B....."}},
    {"LineOffTheCanvasIsCut", [](HDC dc) { Line(dc, -3, 2, 9, 2); }, {"......", "......", "BBBBBB", "......"}},
    {"LineClipped",
     [](HDC dc) {
         // Columns 1 and 2 remain. The diagonal would also touch (0, 0) and (3, 3), which are cut
         // off, while its slope stays the same.
         IntersectClipRect(dc, 1, 0, 3, 4);
         Line(dc, 0, 1, 6, 1);
         Line(dc, 0, 0, 4, 4);
     },
     {"......", ".BB...", "..B...", "......"}},
    {"WidePenPaintsSquares",
     [](HDC dc) {
         // Each point paints a 2 by 2 square reaching one pixel up and left. Points (1, 1) and (2,
         // 1) together cover columns 0 to 2 of rows 0 and 1.
         HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         Line(dc, 1, 1, 3, 1);
         // The pen must leave the context before it can be deleted.
         SelectObject(dc, old);
         DeleteObject(pen);
     },
     {"RRR...", "RRR...", "......", "......"}},
    {"NullPenDrawsNoLine",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Line(dc, 0, 0, 5, 0);
     },
     {"......", "......", "......", "......"}},
    {"PolylineLeavesOutTheLastPoint",
     [](HDC dc) {
         // The shared corner is painted as the start of the second segment; only the final point
         // (4, 0) is missing.
         POINT pts[] = {{0, 3}, {0, 0}, {4, 0}};
         SelectObject(dc, GetStockObject(WHITE_PEN));
         Polyline(dc, pts, 3);
     },
     {"WWWW..", "W.....", "W.....", "W....."}},
    {"RectangleOutlineAndBrush", [](HDC dc) { Rectangle(dc, 0, 0, 4, 3); },
     {"BBBB..", "BWWB..", "BBBB..", "......"}},
    {"RectangleGivenBackwards", [](HDC dc) { Rectangle(dc, 4, 3, 0, 0); },
     {"BBBB..", "BWWB..", "BBBB..", "......"}},
    {"RectangleWithNullBrushPaintsNoInside",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 1, 0, 6, 4);
     },
     {".BBBBB", ".B...B", ".B...B", ".BBBBB"}},
    {"RectangleWithNullPenIsOnePixelSmaller",
     [](HDC dc) {
         // Without a pen the outline's right column and bottom row are lost, so the 4 by 3
         // rectangle fills 3 by 2.
         SelectObject(dc, GetStockObject(NULL_PEN));
         SelectObject(dc, GetStockObject(GRAY_BRUSH));
         Rectangle(dc, 0, 0, 4, 3);
     },
     {"GGG...", "GGG...", "......", "......"}},
    {"OnePixelRectangle", [](HDC dc) { Rectangle(dc, 2, 1, 3, 2); }, {"......", "..B...", "......", "......"}},
    {"FillRectExcludesRightAndBottom",
     [](HDC dc) {
         RECT r{1, 1, 3, 3};
         FillRect(dc, &r, GetStockObject(LTGRAY_BRUSH));
         RECT empty{4, 0, 4, 4};
         FillRect(dc, &empty, GetStockObject(BLACK_BRUSH));
         // FillRect ignores a rectangle whose left exceeds its right, whereas Rectangle accepts
         // corners in either order.
         RECT inverted{5, 3, 4, 0};
         FillRect(dc, &inverted, GetStockObject(BLACK_BRUSH));
     },
     {"......", ".LL...", ".LL...", "......"}},
    {"FillRectWithSystemColourBrush",
     [](HDC dc) {
         RECT r{0, 0, 2, 1};
         // A system colour index plus one may stand in for a brush handle. The added one keeps
         // index 0 from looking like a null handle.
         FillRect(dc, &r, HandleFromValue<HBRUSH>(COLOR_BTNSHADOW + 1));
     },
     {"GG....", "......", "......", "......"}},
    {"FrameRect",
     [](HDC dc) {
         RECT r{0, 0, 4, 3};
         WithBrush(RGB(255, 0, 0), [&](HBRUSH b) { FrameRect(dc, &r, b); });
     },
     {"RRRR..", "R..R..", "RRRR..", "......"}},
    {"FillClippedToTwoRectangles",
     [](HDC dc) {
         // Clips only narrow: columns 1 to 4 meet columns 0 to 2, leaving columns 1 and 2 of rows
         // 1 and 2.
         IntersectClipRect(dc, 1, 1, 5, 3);
         IntersectClipRect(dc, 0, 0, 3, 4);
         RECT all{0, 0, 6, 4};
         FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
     },
     {"......", ".BB...", ".BB...", "......"}},
    {"SaveAndRestoreTheClip",
     [](HDC dc) {
         SaveDC(dc);
         IntersectClipRect(dc, 0, 0, 1, 1);
         RestoreDC(dc, -1);
         RECT all{0, 0, 6, 1};
         FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
     },
     {"BBBBBB", "......", "......", "......"}},
    {"PatBltPaintsTheBrushAndInverts",
     [](HDC dc) {
         PatBlt(dc, 0, 0, 6, 4, WHITENESS);
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         PatBlt(dc, 0, 0, 3, 2, PATCOPY);
         // Flips a square that overlaps the black block at (2, 1) only, so that pixel turns white
         // and the other three turn black.
         PatBlt(dc, 2, 1, 2, 2, DSTINVERT);
         // A negative width extends to the left of x, so this paints column 5.
         PatBlt(dc, 6, 0, -1, 4, BLACKNESS);
     },
     {"BBBWWB", "BBWBWB", "WWBBWB", "WWWWWB"}},
    {"FocusRectangleIsDottedAndUndoesItself",
     [](HDC dc) {
         RECT all{0, 0, 6, 4};
         FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
         RECT r{0, 0, 5, 4};
         // The frame inverts the border pixels where x + y is even: columns 0, 2 and 4 on the top
         // row, 1 and 3 on the bottom.
         DrawFocusRect(dc, &r);
         RECT again{0, 2, 6, 4};
         DrawFocusRect(dc, &again);
         // Inverting the same dots twice restores them, so the second rectangle leaves no trace.
         DrawFocusRect(dc, &again);
     },
     {"BWBWBW", "WWWWWW", "BWWWBW", "WBWBWW"}},
};

INSTANTIATE_TEST_SUITE_P(Primitives, Raster, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pixels, SetAndGetInsideAndOutsideTheClip) {
    PixelCanvas canvas(3, 3);
    HDC dc = canvas.dc();
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(SetPixel(dc, 3, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(SetPixel(dc, 2, 2, 0), CLR_INVALID);
    // The pixel is on the canvas and was set to red, but reading is limited by the clip as well.
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(kvtest::SameRect(RECT{0, 0, 1, 1}, box));
    EXPECT_EQ(IntersectClipRect(dc, 2, 2, 3, 3), NULLREGION);
}

// A window surface: client (0, 0) at origin, drawing clipped to the region.
TEST(SurfaceDc, DrawsAtTheOriginWithinTheClipRegion) {
    gdi::Surface surface;
    surface.Resize(6, 4, 1, 0x008000);
    // The region is in surface coordinates, while drawing calls and the clip box use client ones.
    // With the origin at (1, 1), the surface box 0, 0, 6, 4 is reported as -1, -1, 5, 3.
    gdi::Region clip(RECT{0, 0, 3, 4});
    clip.Add(RECT{4, 0, 6, 2});
    HDC dc = gdi::CreateSurfaceDC(surface, POINT{1, 1}, clip);
    RECT all{-1, -1, 10, 10};
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));  // no further than the clip
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_TRUE(kvtest::SameRect(RECT{-1, -1, 5, 3}, box));
    // Client row 0 is surface row 1. Surface column 3 lies between the two rectangles, so the line
    // has a gap there.
    MoveTo(dc, -1, 0);
    LineTo(dc, 6, 0);
    gdi::DeleteSurfaceDC(dc);

    Rows actual;
    for (int y = 0; y < surface.height; ++y) {
        std::string row;
        for (int x = 0; x < surface.width; ++x) {
            // Pixels are packed with red in the high part, and rows follow each other without
            // padding. RGB keeps the low byte of each shifted value.
            uint32_t p = surface.pixels[y * surface.width + x];
            row.push_back(kvtest::PixelCode(RGB(p >> 16, p >> 8, p)));
        }
        actual.push_back(row);
    }
    EXPECT_TRUE(SameImage({"WWW.WW", "BBB.BB", "WWW...", "WWW..."}, actual));
}

TEST(MonoBitmap, DrawingTurnsColoursToBlackOrWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    RECT light{0, 0, 2, 1}, dark{2, 0, 4, 1};
    // A one-bit bitmap cannot hold grey: light grey becomes white and dark grey black.
    FillRect(dc, &light, GetStockObject(LTGRAY_BRUSH));
    FillRect(dc, &dark, GetStockObject(DKGRAY_BRUSH));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0));
    // The result is the colour actually stored, not the one asked for.
    EXPECT_EQ(SetPixel(dc, 3, 0, RGB(200, 200, 0)), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}

}  // namespace
