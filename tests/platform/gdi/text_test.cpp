// Text metrics, extents, TextOut's background and DrawText's wrapping.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/gdi/font_face.h"
#include "support/pixel_grid.h"

using kvtest::PixelCanvas;
using Rows = std::vector<std::string>;

namespace {

// Measures through an information context, so no canvas is needed. The old font is selected back
// before the context is deleted, which leaves the caller's font unselected and free to be deleted.
// Ownership of the font stays with the caller.
TEXTMETRIC MetricsOf(HFONT font) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, font);
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    SelectObject(ic, old);
    DeleteDC(ic);
    return tm;
}

// The extent packs the width into the low word and the height into the high word.
int Width(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text)))); }

// Bounding box of the pixels coded c, or an empty rectangle.
RECT BoxOf(const Rows& grid, char c) {
    // The box starts inside out, so the first match replaces all four sides. Right and bottom are
    // stored one past the pixel: a lone match at (3, 2) gives {3, 2, 4, 3}.
    RECT box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < static_cast<int>(grid.size()); ++y)
        for (int x = 0; x < static_cast<int>(grid[y].size()); ++x)
            if (grid[y][x] == c) box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                            std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    // A right side still at -1 means that no pixel matched, since a match makes it at least 1.
    if (box.right < 0) box = RECT{0, 0, 0, 0};
    return box;
}

// Everything that is not background, in a grid.
RECT InkBox(const Rows& grid) {
    // Folds every code but '.' into '#', so partly covered glyph edges count as ink along with
    // full text and background colour.
    Rows marked = grid;
    for (std::string& row : marked)
        for (char& ch : row) ch = ch == '.' ? '.' : '#';
    return BoxOf(marked, '#');
}

TEST(TextMetrics, StockAndDialogFonts) {
    TEXTMETRIC system = MetricsOf(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(system.tmHeight, 13);  // the line height the main window's layout counts on
    EXPECT_EQ(system.tmAscent + system.tmDescent, system.tmHeight);
    EXPECT_EQ(system.tmWeight, 700);
    EXPECT_GT(system.tmAveCharWidth, 3);
    EXPECT_GE(system.tmMaxCharWidth, system.tmAveCharWidth);

    HFONT dialog = CreateFontForHeight(11, FALSE, FALSE);
    TEXTMETRIC d = MetricsOf(dialog);
    EXPECT_EQ(d.tmHeight, 13);
    EXPECT_EQ(d.tmWeight, 400);
    DeleteObject(dialog);

    HFONT large = CreateFontForHeight(22, FALSE, FALSE);
    // Twice the size need not give exactly twice the line height, so 3 pixels of slack are left:
    // with 13 the large font must exceed 23.
    EXPECT_GT(MetricsOf(large).tmHeight, 2 * d.tmHeight - 3);
    DeleteObject(large);

    EXPECT_EQ(CreateFontForHeight(0, FALSE, FALSE), nullptr);
}

TEST(TextExtent, FixedFontIsEvenAndProportionalIsNot) {
    PixelCanvas canvas(1, 1);
    HDC dc = canvas.dc();
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DWORD extent = GetTextExtent(dc, "Hello", 5);
    EXPECT_EQ(HIWORD(extent), tm.tmHeight);
    EXPECT_LT(Width(dc, "iiii"), Width(dc, "WWWW"));
    // Advances simply add up; kerning between the two letters would break this.
    EXPECT_EQ(Width(dc, "ab"), Width(dc, "a") + Width(dc, "b"));
    // The count, not the terminator, ends the measured text: 2 takes just "He" from "Hello".
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "Hello", 2)), Width(dc, "He"));

    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    GetTextMetrics(dc, &tm);
    // In a fixed font the average width is the width of each character, so narrow and wide letters
    // measure the same.
    EXPECT_EQ(Width(dc, "iiii"), 4 * tm.tmAveCharWidth);
    EXPECT_EQ(Width(dc, "WWWW"), 4 * tm.tmAveCharWidth);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

TEST(TextOut, OpaqueFillsTheCellAndTransparentKeepsTheBackground) {
    PixelCanvas canvas(40, 20);
    HDC dc = canvas.dc();
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The blanks at both ends leave the outer columns of the cell free of glyph pixels, so the box
    // of blue pixels reaches the cell's full width.
    int w = Width(dc, " Hi ");
    SetBkColor(dc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOut(dc, 3, 2, " Hi ", 4));
    Rows grid = canvas.Grid();
    RECT cell{3, 2, 3 + w, 2 + tm.tmHeight};
    EXPECT_TRUE(kvtest::SameRect(cell, BoxOf(grid, 'U')));
    RECT ink = InkBox(grid);
    EXPECT_TRUE(kvtest::SameRect(cell, ink));
    RECT glyphs = BoxOf(grid, 'B');
    EXPECT_GT(glyphs.right - glyphs.left, 0);

    // Wipes the opaque drawing, or its blue cell would still be found in the second grid.
    canvas.Fill(kvtest::kBackground);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 3, 2, " Hi ", 4);
    Rows clear = canvas.Grid();
    EXPECT_TRUE(kvtest::SameRect(RECT{0, 0, 0, 0}, BoxOf(clear, 'U')));
    RECT drawn = InkBox(clear);
    EXPECT_GE(drawn.left, cell.left);
    EXPECT_LE(drawn.right, cell.right);
    // Full coverage is the text colour whatever lies beneath.
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x)
            EXPECT_EQ(grid[y][x] == 'B', clear[y][x] == 'B') << x << "," << y;
}

TEST(DrawText, WrapsWithinItsRectangleAndCalcRectAgrees) {
    const char* text = "Slowly turn your head to the left and hold it there, then to the right.";
    PixelCanvas canvas(120, 120);
    HDC dc = canvas.dc();
    // Without a filled cell, the ink found later is that of the glyphs alone.
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);

    // The rectangle is 70 wide and has no height; DT_CALCRECT fills in the bottom. The length -1
    // tells DrawText to find the terminator itself.
    RECT calc{10, 5, 80, 5};
    int calcHeight = DrawText(dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc.bottom - calc.top, calcHeight);
    // The height is a whole number of lines, and this text needs at least three of them in 70
    // pixels.
    EXPECT_EQ(calcHeight % tm.tmHeight, 0);
    EXPECT_GE(calcHeight / tm.tmHeight, 3);
    EXPECT_LE(calc.right, 80);
    EXPECT_EQ(canvas.Grid(), PixelCanvas(120, 120).Grid());  // measuring draws nothing

    RECT rc{10, 5, 80, 5 + calcHeight};
    EXPECT_EQ(DrawText(dc, text, -1, &rc, DT_WORDBREAK | DT_NOCLIP), calcHeight);
    RECT ink = InkBox(canvas.Grid());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, calc.right + 1);  // a glyph may reach one pixel past its advance
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, calc.bottom);
    // The ink must reach into the last line's cell, which begins one line height above the
    // measured bottom.
    EXPECT_GT(ink.bottom, calc.bottom - tm.tmHeight);  // the last line is drawn
}

TEST(DrawText, LineBreaksAndLongWords) {
    PixelCanvas canvas(1, 1);
    HDC dc = canvas.dc();
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    struct Case {
        const char* text;
        UINT format;
        int width;
        int lines;
    };
    // CR-LF counts as one break, just like a lone LF, and DT_SINGLELINE ignores both. A word wider
    // than the 20 pixels keeps a line to itself instead of being split, so "next" lands on line
    // two. Empty text has no lines and a height of 0.
    const Case cases[] = {
        {"one\r\ntwo\nthree", 0, 500, 3},
        {"one\r\ntwo", DT_SINGLELINE, 500, 1},
        {"Unbreakablewordthatiswide next", DT_WORDBREAK, 20, 2},
        {"a b c", DT_WORDBREAK, 500, 1},
        {"", DT_WORDBREAK, 500, 0},
    };
    for (const Case& c : cases) {
        RECT rc{0, 0, c.width, 0};
        EXPECT_EQ(DrawText(dc, c.text, -1, &rc, c.format | DT_CALCRECT), c.lines * tm.tmHeight) << c.text;
    }
    // With several lines the measured right edge is that of the widest one, here "three" rather
    // than "one".
    RECT rc{0, 0, 500, 0};
    DrawText(dc, "one\r\nthree", -1, &rc, DT_CALCRECT);
    EXPECT_EQ(rc.right, Width(dc, "three"));
}

TEST(DrawText, PrefixesAreHiddenAndUnderline) {
    PixelCanvas canvas(40, 20);
    HDC dc = canvas.dc();
    // The rectangle starts at x = 0, so its right edge after measuring is the width of the text.
    auto calcWidth = [&](const char* text, UINT format) {
        RECT rc{0, 0, 500, 0};
        DrawText(dc, text, -1, &rc, format | DT_SINGLELINE | DT_CALCRECT);
        return static_cast<int>(rc.right);
    };
    // A single '&' is a mark and takes no width, "&&" stands for one visible '&', and DT_NOPREFIX
    // leaves the character as it is.
    EXPECT_EQ(calcWidth("&File", 0), Width(dc, "File"));
    EXPECT_EQ(calcWidth("a&&b", 0), Width(dc, "a&b"));
    EXPECT_EQ(calcWidth("a&b", DT_NOPREFIX), Width(dc, "a&b"));

    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SetBkMode(dc, TRANSPARENT);
    RECT rc{0, 0, 40, 20};
    DrawText(dc, "F", -1, &rc, DT_SINGLELINE);
    // This row lies below the baseline, where "F" has no pixels, so whatever appears there after
    // the second drawing is the underline. It must run over the full advance of the letter and no
    // further.
    std::string plain = canvas.Grid()[tm.tmAscent + 1];
    DrawText(dc, "&F", -1, &rc, DT_SINGLELINE);
    std::string marked = canvas.Grid()[tm.tmAscent + 1];
    EXPECT_EQ(plain, std::string(40, '.'));
    EXPECT_EQ(marked, std::string(Width(dc, "F"), 'B') + std::string(40 - Width(dc, "F"), '.'));
}

// One set of flags and the corner it should give. A negative left or top is a code, not a
// coordinate, because centred and far-edge positions depend on the measured text and are worked
// out in the test.
struct Placement {
    const char* name;
    UINT format;
    int left, top;  // expected cell corner in the 100 x 40 rectangle at (10, 10)
};

// GoogleTest picks this up by its name and signature and shows the case's name in messages in
// place of raw bytes.
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class DrawTextPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(DrawTextPlacement, PutsTheCellWhereTheFlagsSay) {
    PixelCanvas canvas(120, 60);
    HDC dc = canvas.dc();
    SetBkColor(dc, RGB(0, 0, 255));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Blanks at the ends again, so that the blue box is as wide as the cell.
    int w = Width(dc, " ab ");
    RECT rc{10, 10, 110, 50};
    DrawText(dc, " ab ", -1, &rc, GetParam().format);
    // Any negative left first gets the centred position, and the next line replaces it for -2.
    // With w = 30, centred is 10 + 70 / 2 = 45 and right-aligned is 110 - 30 = 80.
    int left = GetParam().left >= 0 ? GetParam().left : 10 + (100 - w) / 2;
    if (GetParam().left == -2) left = 110 - w;
    // With a height of 13, centred is 10 + 27 / 2 = 23 in whole numbers, and the bottom position
    // is 50 - 13 = 37.
    int top = GetParam().top >= 0 ? GetParam().top : (GetParam().top == -1 ? 10 + (40 - tm.tmHeight) / 2 : 50 - tm.tmHeight);
    RECT expected{left, top, left + w, top + tm.tmHeight};
    RECT actual = BoxOf(canvas.Grid(), 'U');
    EXPECT_TRUE(kvtest::SameRect(expected, actual));
}

// left -1: centred, -2: right-aligned; top -1: centred, -2: at the bottom.
INSTANTIATE_TEST_SUITE_P(Flags, DrawTextPlacement,
                         ::testing::Values(Placement{"LeftTop", DT_LEFT, 10, 10},
                                           Placement{"Centre", DT_CENTER, -1, 10},
                                           Placement{"Right", DT_RIGHT, -2, 10},
                                           Placement{"VCentre", DT_SINGLELINE | DT_VCENTER, 10, -1},
                                           Placement{"Bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, -2, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawText, ClipsToItsRectangleUnlessNoClip) {
    PixelCanvas canvas(60, 20);
    HDC dc = canvas.dc();
    // The rectangle is 10 wide and 16 high. The cell is cut at x = 15, but it ends at 2 + 13 = 15
    // downwards because one line is shorter than the rectangle.
    RECT rc{5, 2, 15, 18};
    DrawText(dc, "Stretch", -1, &rc, DT_SINGLELINE);
    RECT ink = InkBox(canvas.Grid());
    EXPECT_TRUE(kvtest::SameRect(RECT{5, 2, 15, 15}, ink));

    canvas.Fill(kvtest::kBackground);
    DrawText(dc, "Stretch", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    // Unclipped, the cell runs on to the text's full advance, which has to fit in the 60 pixel
    // canvas for this to hold.
    EXPECT_EQ(InkBox(canvas.Grid()).right, 5 + Width(dc, "Stretch"));
}

}  // namespace

namespace {

int MappedFontFiles() {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.ends_with(".ttf") || line.ends_with(".otf")) ++n;
    return n;
}

}  // namespace

// Between breaks the faces hold neither their files nor their glyphs; the
// next text drawn looks the same.
TEST(TextOut, FacesLetGoAndComeBackTheSame) {
    PixelCanvas canvas(60, 20);
    HDC dc = canvas.dc();
    HFONT bold = CreateFontForHeight(13, TRUE, FALSE);
    HGDIOBJ old = SelectObject(dc, bold);
    TextOut(dc, 2, 2, "Hold: 10", 8);
    const Rows before = canvas.Grid();
    const int width = Width(dc, "Hold: 10");
    ASSERT_GT(MappedFontFiles(), 0);

    gdi::LetGoOfFaces();
    EXPECT_EQ(MappedFontFiles(), 0);
    canvas.Fill(kvtest::kBackground);
    EXPECT_EQ(Width(dc, "Hold: 10"), width);
    TextOut(dc, 2, 2, "Hold: 10", 8);
    EXPECT_EQ(canvas.Grid(), before);
    SelectObject(dc, old);
    DeleteObject(bold);
}
