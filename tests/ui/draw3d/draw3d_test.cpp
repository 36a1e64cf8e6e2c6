// The three-dimensional look's pixels: frames, picture buttons and bitmap
// blits, leaving no object behind.
#include <gtest/gtest.h>

#include <vector>

#include "support/pixel_grid.h"
#include "ui/draw3d.h"

using kvtest::PixelCanvas;
using kvtest::SameImage;
using Rows = std::vector<std::string>;

namespace {

// The whole canvas as expected: background, with part placed at (x, y).
Rows Placed(int width, int height, int x, int y, const Rows& part) {
    // Each replacement is as long as what it covers, so the rows keep their width; part must fit
    // inside width x height at (x, y).
    Rows rows(height, std::string(width, '.'));
    for (size_t r = 0; r < part.size(); ++r) rows[y + r].replace(x, part[r].size(), part[r]);
    return rows;
}

struct Frame {
    const char* name;
    uint16_t flags;
    uint16_t thickness;
    Rows around;  // (9, 9) to (21, 16): the frame on (10, 10, 20, 15) and a pixel outside it
};

void PrintTo(const Frame& f, std::ostream* os) { *os << f.name; }

class Draw3DFrameCases : public ::testing::TestWithParam<Frame> {};

TEST_P(Draw3DFrameCases, OnTenTenTwentyFifteen) {
    PixelCanvas canvas(22, 17);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ brush = SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Draw3DFrame(canvas.dc(), 10, 10, 20, 15, GetParam().flags, GetParam().thickness);
    EXPECT_TRUE(SameImage(Placed(22, 17, 9, 9, GetParam().around), canvas.Grid()));
    // The context's pen and brush are as they were.
    EXPECT_EQ(SelectObject(canvas.dc(), brush), GetStockObject(BLACK_BRUSH));
    // SelectObject returns the object it replaces, which shows what the frame left selected. It
    // also takes pen out of the context, as must happen before DeleteObject.
    EXPECT_EQ(SelectObject(canvas.dc(), oldPen), pen);
    DeleteObject(pen);
}

// The frame is 10 wide and 5 high, since right and bottom are exclusive. The top and left colour
// keeps both shared corners: in Raised the top right and bottom left pixels are white. An outline
// takes the outermost pixel and pushes the ring one pixel inward.
INSTANTIATE_TEST_SUITE_P(
    Styles, Draw3DFrameCases,
    ::testing::Values(
        Frame{"Raised", 0, 1,
              {"............", ".WWWWWWWWWW.", ".W........G.", ".W........G.", ".W........G.", ".WGGGGGGGGG.",
               "............"}},
        Frame{"Sunken", FRAME_SUNKEN, 1,
              {"............", ".GGGGGGGGGG.", ".G........W.", ".G........W.", ".G........W.", ".GWWWWWWWWW.",
               "............"}},
        Frame{"TwoRings", 0, 2,
              {"............", ".WWWWWWWWWW.", ".WWWWWWWWWG.", ".WW......GG.", ".WWGGGGGGGG.", ".WGGGGGGGGG.",
               "............"}},
        Frame{"NoRings", 0, 0,
              {"............", "............", "............", "............", "............", "............",
               "............"}},
        Frame{"OutlineOnly", FRAME_OUTLINE, 0,
              {"............", ".BBBBBBBBBB.", ".B........B.", ".B........B.", ".B........B.", ".BBBBBBBBBB.",
               "............"}},
        Frame{"OutlineAndRing", FRAME_OUTLINE | FRAME_SUNKEN, 1,
              {"............", ".BBBBBBBBBB.", ".BGGGGGGGGB.", ".BG......WB.", ".BGWWWWWWWB.", ".BBBBBBBBBB.",
               "............"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Draw3DFrame, PressedButtonShowsOnlyTheTopAndLeftLine) {
    PixelCanvas canvas(10, 44);
    Draw3DFrame(canvas.dc(), 0, 0, 10, 44, FRAME_OUTLINE | FRAME_PRESSED, 2);
    Rows expected{"BBBBBBBBBB", "BGGGGGGGGB"};
    // Thickness 2 still gives one gray line here, with no white at the bottom or right. The rows
    // add up to 2 + 41 + 1 = 44.
    expected.insert(expected.end(), 41, "BG.......B");
    expected.push_back("BBBBBBBBBB");
    EXPECT_TRUE(SameImage(expected, canvas.Grid()));
}

// A solid picture in one colour, 4 bits per pixel.
HBITMAP SolidPicture(int w, int h, int index) {
    // Rows are padded to whole 32-bit words: w = 44 needs 176 bits, so (176 + 31) / 32 = 6 words,
    // or 24 bytes. One byte holds two pixels, and multiplying by 0x11 puts the index in both
    // halves.
    std::vector<uint8_t> bits(((w * 4 + 31) / 32) * 4 * h, static_cast<uint8_t>(index * 0x11));
    const COLORREF palette[16] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
    return gdi::CreateBitmapFromBits(w, h, 4, palette, bits);
}

DRAWITEMSTRUCT Item(HDC dc, int w, int h, UINT action, UINT state) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.itemAction = action;
    item.itemState = state;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, w, h};
    return item;
}

struct Button {
    const char* name;
    UINT action;
    UINT state;
    bool picture;
    Rows expected;
};

void PrintTo(const Button& b, std::ostream* os) { *os << b.name; }

class PictureButton : public ::testing::TestWithParam<Button> {};

// One pixel of outline and two rings surround the light gray face. The 4 x 3 picture is centred in
// the whole button: (12 - 4) / 2 = 4 across and (9 - 3) / 2 = 3 down.
const Rows kReleased = {"BBBBBBBBBBBB", "BWWWWWWWWWWB", "BWWWWWWWWWGB", "BWWLRRRRLGGB", "BWWLRRRRLGGB",
                        "BWWLRRRRLGGB", "BWWGGGGGGGGB", "BWGGGGGGGGGB", "BBBBBBBBBBBB"};

TEST_P(PictureButton, TwelveByNine) {
    PixelCanvas canvas(12, 9);
    HBITMAP picture = GetParam().picture ? SolidPicture(4, 3, 1) : nullptr;
    DRAWITEMSTRUCT item = Item(canvas.dc(), 12, 9, GetParam().action, GetParam().state);
    DrawPictureButton(&item, picture);
    EXPECT_TRUE(SameImage(GetParam().expected, canvas.Grid()));
    if (picture) {
        EXPECT_TRUE(DeleteObject(picture));  // the caller still owns it
    }
}

// Pressed moves the picture one pixel right and down, to (5, 4), and has a single gray line. With
// ODA_DRAWENTIRE the selected state makes no difference, and a focus change leaves the canvas as
// it was.
INSTANTIATE_TEST_SUITE_P(
    States, PictureButton,
    ::testing::Values(
        Button{"Released", ODA_SELECT, 0, true, kReleased},
        Button{"FullRedrawIsAlwaysReleased", ODA_DRAWENTIRE, ODS_SELECTED, true, kReleased},
        Button{"Pressed", ODA_SELECT, ODS_SELECTED, true,
               {"BBBBBBBBBBBB", "BGGGGGGGGGGB", "BGLLLLLLLLLB", "BGLLLLLLLLLB", "BGLLLRRRRLLB", "BGLLLRRRRLLB",
                "BGLLLRRRRLLB", "BGLLLLLLLLLB", "BBBBBBBBBBBB"}},
        Button{"WithoutPicture", ODA_DRAWENTIRE, 0, false,
               {"BBBBBBBBBBBB", "BWWWWWWWWWWB", "BWWWWWWWWWGB", "BWWLLLLLLGGB", "BWWLLLLLLGGB", "BWWLLLLLLGGB",
                "BWWGGGGGGGGB", "BWGGGGGGGGGB", "BBBBBBBBBBBB"}},
        Button{"FocusDrawsNothing", ODA_FOCUS, ODS_FOCUS, true, Rows(9, "............")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureButton, PlayerButtonPictureSitsAtFiveOrSix) {
    struct Case {
        UINT state;
        RECT picture;
    };
    // (54 - 44) / 2 and (27 - 17) / 2 both give 5, and the pressed state adds 1; the released
    // picture ends at 5 + 44 = 49 and 5 + 17 = 22.
    for (Case c : {Case{0, {5, 5, 49, 22}}, Case{ODS_SELECTED, {6, 6, 50, 23}}}) {
        PixelCanvas canvas(54, 27);
        HBITMAP picture = SolidPicture(44, 17, 1);
        DRAWITEMSTRUCT item = Item(canvas.dc(), 54, 27, ODA_SELECT, c.state);
        DrawPictureButton(&item, picture);
        DeleteObject(picture);
        Rows grid = canvas.Grid();
        // Starts inside out, so the first red pixel sets all four edges; with no red pixel it
        // stays that way and the comparison fails.
        RECT red{100, 100, -1, -1};
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 54; ++x)
                if (grid[y][x] == 'R')
                    red = RECT{std::min<LONG>(red.left, x), std::min<LONG>(red.top, y),
                               std::max<LONG>(red.right, x + 1), std::max<LONG>(red.bottom, y + 1)};
        EXPECT_TRUE(kvtest::SameRect(c.picture, red)) << c.state;
    }
}

TEST(PictureButton, LeavesNoObjectBehind) {
    PixelCanvas canvas(54, 27);
    HBITMAP picture = SolidPicture(44, 17, 1);
    // Counted after the canvas and picture exist, so both are in before and after and only what
    // DrawPictureButton leaves would differ.
    gdi::LiveCounts before = gdi::LiveObjects();
    for (UINT state : {0u, ODS_SELECTED}) {
        DRAWITEMSTRUCT item = Item(canvas.dc(), 54, 27, ODA_SELECT, state);
        DrawPictureButton(&item, picture);
    }
    gdi::LiveCounts after = gdi::LiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    DeleteObject(picture);
}

TEST(DrawAndDeleteBitmap, CopiesUnscaledAndFreesTheBitmap) {
    PixelCanvas canvas(6, 4);
    HBITMAP picture = SolidPicture(4, 3, 2);
    gdi::LiveCounts before = gdi::LiveObjects();
    DrawAndDeleteBitmap(canvas.dc(), 1, 1, 3, 2, picture);
    gdi::LiveCounts after = gdi::LiveObjects();
    EXPECT_EQ(after.bitmaps, before.bitmaps - 1);
    EXPECT_EQ(after.dcs, before.dcs);
    // The handle is already dead, so a second delete fails; a caller must not use the bitmap after
    // the call.
    EXPECT_FALSE(DeleteObject(picture));
    EXPECT_TRUE(SameImage({"......", ".UUU..", ".UUU..", "......"}, canvas.Grid()));
}

// The posture chart: one bit per pixel, black on the dialog's light gray.
TEST(DrawAndDeleteBitmap, OneBitPictureOnTheGrayBackground) {
    PixelCanvas canvas(4, 2);
    // When a one-bit picture is copied, clear bits take the text colour and set bits the
    // background colour, so the gray has to be set before drawing: 0110 becomes BLLB.
    PrepareGrayBackground(canvas.dc());
    const uint8_t bits[] = {0b01100000, 0, 0, 0, 0b10010000, 0, 0, 0};
    DrawAndDeleteBitmap(canvas.dc(), 0, 0, 4, 2, CreateBitmap(4, 2, 1, 1, bits));
    EXPECT_TRUE(SameImage({"BLLB", "LBBL"}, canvas.Grid()));
}

TEST(StretchFramePicture, ScalesTheFramePictureAndFreesIt) {
    // Left half red, right half blue, 240 x 268.
    std::vector<uint8_t> bits(120 * 268);
    // A row is 240 * 4 / 8 = 120 bytes and needs no padding; its first 60 bytes are 120 red
    // pixels, which shrink to the two left columns of four.
    for (int y = 0; y < 268; ++y)
        for (int x = 0; x < 120; ++x) bits[y * 120 + x] = x < 60 ? 0x11 : 0x22;
    const COLORREF palette[3] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
    HBITMAP picture = gdi::CreateBitmapFromBits(240, 268, 4, palette, bits);
    PixelCanvas canvas(4, 3);
    gdi::LiveCounts before = gdi::LiveObjects();
    StretchFramePicture(canvas.dc(), 0, 1, 4, 2, picture);
    gdi::LiveCounts after = gdi::LiveObjects();
    EXPECT_EQ(after.bitmaps, before.bitmaps - 1);
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_TRUE(SameImage({"....", "RRUU", "RRUU"}, canvas.Grid()));
}

TEST(StretchBitmap, StretchesTheWholeBitmapAndKeepsIt) {
    HBITMAP picture = SolidPicture(2, 1, 1);
    PixelCanvas canvas(5, 3);
    StretchBitmap(canvas.dc(), picture, 1, 1, 4, 2);
    // A null bitmap draws nothing: this call spans the canvas and comes second, so anything it
    // drew would spoil the result below.
    StretchBitmap(canvas.dc(), nullptr, 0, 0, 5, 3);
    EXPECT_TRUE(SameImage({".....", ".RRRR", ".RRRR"}, canvas.Grid()));
    EXPECT_TRUE(DeleteObject(picture));
}

TEST(PrepareGrayBackground, SelectsLightGrayForShapesAndText) {
    PixelCanvas canvas(4, 3);
    HBRUSH mine = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(canvas.dc(), mine);
    PrepareGrayBackground(canvas.dc());
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(192, 192, 192));
    Rectangle(canvas.dc(), 0, 0, 4, 3);
    EXPECT_TRUE(SameImage({"BBBB", "BLLB", "BBBB"}, canvas.Grid()));
    EXPECT_EQ(SelectObject(canvas.dc(), mine), GetStockObject(LTGRAY_BRUSH));
    // mine must leave the context before it is deleted.
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(mine);
}

}  // namespace
