// Stock objects, selection into memory contexts, reference counts and stale
// handles.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/platform.h"

namespace {

// Googletest builds a new fixture for each test, so each starts with a context in its default
// state.
struct MemoryDc : ::testing::Test {
    HDC dc = CreateCompatibleDC(nullptr);
    ~MemoryDc() override { DeleteDC(dc); }
};

TEST(StockObjects, ExistForEveryIndexAndSurviveDeletion) {
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                  NULL_PEN, OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                  SYSTEM_FIXED_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        EXPECT_EQ(h, GetStockObject(i));
        // Deleting a stock object reports success but does nothing: the same handle comes back
        // afterwards.
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(h, GetStockObject(i));
    }
    // These numbers belong to none of the stock objects listed above.
    for (int i : {-1, 9, 15, 17}) EXPECT_EQ(GetStockObject(i), nullptr) << i;

    HDC dc = CreateCompatibleDC(nullptr);
    RECT r{0, 0, 1, 1};
    // The brush was passed to DeleteObject in the loop, so a successful fill shows that it still
    // works.
    EXPECT_EQ(FillRect(dc, &r, GetStockObject(BLACK_BRUSH)), 1);
    DeleteDC(dc);
}

TEST_F(MemoryDc, SelectReturnsThePreviousObjectStartingWithTheDefaults) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT font = CreateFontForHeight(11, FALSE, FALSE);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);

    // SelectObject replaces the object of the same kind and returns the one it displaced, so the
    // first call for each kind reveals the default.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    // A new memory context holds a one-pixel, one-bit bitmap until another is selected.
    HBITMAP original = SelectObject(dc, bmp);
    BITMAP bm{};
    ASSERT_EQ(GetObject(original, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);

    // Putting the defaults back hands our own objects out again. It must happen before the loop
    // below, where a selected object would refuse deletion.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(SelectObject(dc, original), bmp);
    for (HGDIOBJ h : {pen, brush, font, bmp}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(MemoryDc, ObjectInUseIsNotFreedAndStaleHandlesFail) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // The refused deletion must not mark the pen for later: it stays valid and needs its own
    // DeleteObject once it is out of the context.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, old), pen);  // still alive: the pen comes back out
    EXPECT_TRUE(DeleteObject(pen));

    // From here on the handle is stale. Deleting, selecting or filling with it reports failure.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, pen), 0);
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SelectObject(dc, HandleFromValue<HGDIOBJ>(0xFFFF)), nullptr);
}

TEST_F(MemoryDc, SavedStateKeepsItsObjectsAlive) {
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HGDIOBJ old = SelectObject(dc, brush);
    int level = SaveDC(dc);
    // SaveDC returns the depth of the saved stack, counted from 1.
    EXPECT_EQ(level, 1);
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(brush));  // the saved state still holds it
    // Level -1 means the most recent save. Restoring it selects the brush again, which is why the
    // next call gets it back.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(SelectObject(dc, old), brush);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(MemoryDc, RestoreDcReturnsToTheNamedLevel) {
    SetTextColor(dc, RGB(1, 1, 1));
    int first = SaveDC(dc);
    SetTextColor(dc, RGB(2, 2, 2));
    SaveDC(dc);
    SetTextColor(dc, RGB(3, 3, 3));
    // Only levels 1 and 2 exist, so 3 and 0 are refused and both saves stay in place.
    EXPECT_FALSE(RestoreDC(dc, 3));
    EXPECT_FALSE(RestoreDC(dc, 0));
    // Going back to level 1 also discards level 2, and the text colour jumps from the third value
    // to the first.
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    EXPECT_FALSE(RestoreDC(dc, -1));  // both levels are gone
}

TEST_F(MemoryDc, ColourAndModeSettersReturnThePreviousValue) {
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetTextColor(dc, RGB(10, 20, 30)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(192, 192, 192)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
    // An unknown mode returns 0 and leaves the current mode alone.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetBrushOrg(dc, 5, 6), 0u);
    // The previous origin comes back packed, x in the low word and y in the high word.
    EXPECT_EQ(SetBrushOrg(dc, 0, 0), static_cast<DWORD>(MAKELONG(5, 6)));
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
}

TEST_F(MemoryDc, BitmapDrawsForOneContextAtATime) {
    HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // A bitmap can be selected into one context at a time. The second context accepts it only
    // after the first has let go.
    EXPECT_EQ(SelectObject(other, bmp), nullptr);
    SelectObject(dc, old);
    HGDIOBJ otherOld = SelectObject(other, bmp);
    EXPECT_NE(otherOld, nullptr);
    SelectObject(other, otherOld);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(Bitmaps, GetObjectReportsShapeAndRowBytes) {
    struct Case {
        UINT bpp;
        int widthBytes;
    };
    // Rows are padded to four bytes. Five pixels need 1, 3, 5, 15 and 20 bytes at these depths,
    // which round up to 4, 4, 8, 16 and 20.
    for (Case c : {Case{1, 4}, Case{4, 4}, Case{8, 8}, Case{24, 16}, Case{32, 20}}) {
        HBITMAP bmp = CreateBitmap(5, 3, 1, c.bpp, nullptr);
        ASSERT_NE(bmp, nullptr) << c.bpp;
        BITMAP bm{};
        EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
        EXPECT_EQ(bm.bmWidth, 5);
        EXPECT_EQ(bm.bmHeight, 3);
        EXPECT_EQ(bm.bmBitsPixel, c.bpp);
        EXPECT_EQ(bm.bmWidthBytes, c.widthBytes) << c.bpp;
        // A buffer too small for the structure gets nothing, not a partial copy.
        EXPECT_EQ(GetObject(bmp, 4, &bm), 0);
        DeleteObject(bmp);
    }
    EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof(BITMAP), nullptr), 0);
}

TEST(Bitmaps, BadShapesAreRefused) {
    // Each call has one bad value: zero width, negative height, an unsupported depth, two planes,
    // and a width beyond the limit.
    EXPECT_EQ(CreateBitmap(0, 3, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, -1, 1, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 3, 1, 3, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 3, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 1, 1, 1, nullptr), nullptr);
    const uint8_t few[4] = {};
    EXPECT_EQ(gdi::CreateBitmapFromBits(4, 4, 8, {}, few), nullptr);  // 16 bytes needed
}

TEST(Bitmaps, CompatibleBitmapOfAMemoryContextIsColour) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
    BITMAP bm{};
    GetObject(bmp, sizeof(bm), &bm);
    // The depth does not follow the one-bit bitmap that a new memory context starts with.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(InformationContext, MeasuresTextButDoesNotDraw) {
    EXPECT_EQ(CreateIC("PRINTER", nullptr, nullptr, nullptr), nullptr);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    // Selecting and measuring work as in other contexts; the drawing and pixel calls further down
    // must fail.
    HGDIOBJ old = SelectObject(ic, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(ic, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_FALSE(Rectangle(ic, 0, 0, 4, 4));
    EXPECT_FALSE(TextOut(ic, 0, 0, "x", 1));
    EXPECT_EQ(GetPixel(ic, 0, 0), CLR_INVALID);
    SelectObject(ic, old);
    EXPECT_TRUE(DeleteDC(ic));
    // The first call ended the handle, so a second deletion fails.
    EXPECT_FALSE(DeleteDC(ic));
}

TEST(LiveObjects, CountEachKindButNotStockObjects) {
    // The counts are compared with a starting value because objects made elsewhere in the process
    // may already be included.
    gdi::LiveCounts before = gdi::LiveObjects();
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HFONT font = CreateFontForHeight(12, TRUE, FALSE);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 1, nullptr);
    gdi::LiveCounts during = gdi::LiveObjects();
    EXPECT_EQ(during.dcs, before.dcs + 1);
    EXPECT_EQ(during.pens, before.pens + 1);
    EXPECT_EQ(during.brushes, before.brushes + 1);
    EXPECT_EQ(during.fonts, before.fonts + 1);
    // Just one more, so the default bitmap of the new context is not counted.
    EXPECT_EQ(during.bitmaps, before.bitmaps + 1);
    for (HGDIOBJ h : {pen, brush, font, bmp}) DeleteObject(h);
    DeleteDC(dc);
    // Stock objects are left out of the counts, so this must not lower the number of brushes.
    DeleteObject(GetStockObject(GRAY_BRUSH));
    gdi::LiveCounts after = gdi::LiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.fonts, before.fonts);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
}

TEST(SurfaceDc, DeletingItLeavesItsObjectsAlive) {
    gdi::Surface surface;
    surface.Resize(4, 4, 1, 0);
    HDC dc = gdi::CreateSurfaceDC(surface, POINT{0, 0}, gdi::Region(RECT{0, 0, 4, 4}));
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteDC(dc));  // surface contexts belong to the window code
    // Releases the context with the brush still selected. The handle then fails, and the brush is
    // no longer held, so it can be deleted.
    gdi::DeleteSurfaceDC(dc);
    EXPECT_EQ(GetBkColor(dc), CLR_INVALID);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(SysColors, TheProgramsPalette) {
    struct Case {
        int index;
        COLORREF color;
    };
    // The colours are fixed values, so a result that followed the desktop's own theme would fail
    // here.
    for (Case c : {Case{COLOR_WINDOWFRAME, RGB(0, 0, 0)}, Case{COLOR_BTNFACE, RGB(192, 192, 192)},
                   Case{COLOR_BTNSHADOW, RGB(128, 128, 128)}, Case{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
                   Case{COLOR_WINDOW, RGB(255, 255, 255)}, Case{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                   Case{COLOR_HIGHLIGHT, RGB(0, 0, 128)}, Case{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
                   Case{COLOR_GRAYTEXT, RGB(128, 128, 128)}, Case{COLOR_MENU, RGB(192, 192, 192)},
                   Case{COLOR_MENUTEXT, RGB(0, 0, 0)}})
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
}

}  // namespace
