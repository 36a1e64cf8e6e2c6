// Pictures in containers at their stored depths, shared icons and cursors, and
// the import of PNG pictures.
#include <vector>

#include "platform/kernel/resources.h"
#include "tests/platform/resources/fixture.h"
#include "tools/rc/picture.h"

namespace {

// Returns the palette index at (x, y). Rows are padded to four bytes and the leftmost pixel sits
// in the high bits. For a picture 5 wide at 4 bits the stride is 4, so (4, 2) lies in byte 2 * 4 +
// 2 = 10, shifted right by 4. It holds only for depths of 8 bits or fewer, where a pixel fits in
// one byte.
int Index(const res::Image& img, int x, int y) {
    size_t stride = ((img.width * img.bitsPerPixel + 31) / 32) * 4;
    size_t bit = static_cast<size_t>(x) * img.bitsPerPixel;
    uint8_t byte = img.bits[stride * y + bit / 8];
    return (byte >> (8 - img.bitsPerPixel - bit % 8)) & ((1 << img.bitsPerPixel) - 1);
}

// The mask has one bit per pixel whatever the picture's depth, so its stride is worked out from
// the width alone. A set bit marks a transparent pixel. The mask must not be empty.
bool Masked(const res::Image& img, int x, int y) {
    size_t stride = ((img.width + 31) / 32) * 4;
    return (img.mask[stride * y + x / 8] >> (7 - x % 8)) & 1;
}

rc::Rgba Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    rc::Rgba p{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        for (uint8_t v : {r, g, b, a}) p.pixels.push_back(v);
    return p;
}

}  // namespace

TEST_F(FixtureModule, BitmapsAtTheirStoredDepth) {
    res::Image img;
    ASSERT_TRUE(res::FindImage(inst, res::Type::Bitmap, MAKEINTRESOURCE(1), img));
    EXPECT_EQ(img.width, 6);
    EXPECT_EQ(img.height, 4);
    EXPECT_EQ(img.bitsPerPixel, 24);
    ASSERT_EQ(img.bits.size(), 20u * 4);  // rows of 18 bytes padded to 20
    // Pixels are stored blue first, so 7, 5, 250 is the colour (250,5,7).
    EXPECT_EQ((std::vector<int>{img.bits[0], img.bits[1], img.bits[2]}), (std::vector<int>{7, 5, 250}));
    EXPECT_EQ((std::vector<int>{img.bits[3], img.bits[4], img.bits[5]}), (std::vector<int>{30, 200, 10}));
    EXPECT_TRUE(img.mask.empty());

    ASSERT_TRUE(res::FindImage(inst, res::Type::Bitmap, MAKEINTRESOURCE(2), img));
    EXPECT_EQ(img.bitsPerPixel, 4);
    ASSERT_EQ(img.palette.size(), 16u);
    EXPECT_EQ(img.palette[7], RGB(192, 192, 192));
    EXPECT_EQ(Index(img, 0, 0), 1);  // (130,2,2) is maroon
    EXPECT_EQ(Index(img, 4, 2), 7);  // (190,190,195) is silver

    ASSERT_TRUE(res::FindImage(inst, res::Type::Bitmap, MAKEINTRESOURCE(3), img));
    EXPECT_EQ(img.bitsPerPixel, 1);
    EXPECT_EQ(img.palette, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
    EXPECT_EQ(Index(img, 0, 0), 0);
    EXPECT_EQ(Index(img, 1, 0), 1);
    EXPECT_EQ(Index(img, 8, 1), 0);

    ASSERT_TRUE(res::FindImage(inst, res::Type::Bitmap, "POSTURE", img));
    EXPECT_EQ(img.bitsPerPixel, 8);
    // At 8 bits the palette holds just the colours the picture uses, unrounded, whereas the 4-bit
    // picture above has the fixed 16.
    EXPECT_EQ(img.palette, (std::vector<COLORREF>{RGB(130, 2, 2), RGB(190, 190, 195)}));
    EXPECT_EQ(Index(img, 4, 2), 1);
}

TEST_F(FixtureModule, IconsAndCursorsKeepTheirMaskAndAreShared) {
    HICON icon = LoadIcon(inst, MAKEINTRESOURCE(250));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon again gives the same handle, not a second copy.
    EXPECT_EQ(LoadIcon(inst, MAKEINTRESOURCE(250)), icon);
    const res::Image* img = res::IconImage(icon);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->bitsPerPixel, 4);
    EXPECT_EQ(Index(*img, 0, 0), 12);  // blue
    // Only (3,0) of these three pixels is masked, so a mask shifted by a column or a row would
    // show.
    EXPECT_TRUE(Masked(*img, 3, 0));
    EXPECT_FALSE(Masked(*img, 2, 0));
    EXPECT_FALSE(Masked(*img, 3, 1));
    // The name belongs to a cursor, which an icon lookup must not find.
    EXPECT_EQ(LoadIcon(inst, "kestravocur"), nullptr);

    HCURSOR cursor = LoadCursor(inst, "KestravoCur");
    ASSERT_NE(cursor, nullptr);
    const res::Image* c = res::CursorImage(cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hotSpot.x, 0);
    EXPECT_EQ(c->hotSpot.y, 7);
    // The cursor's number recast as an icon handle must not reach the cursor's picture.
    EXPECT_EQ(res::IconImage(HandleFromValue<HICON>(HandleValue(cursor))), nullptr);

    // One destroy ends the icon although it was loaded twice, so loads are not counted; a second
    // destroy fails.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(res::IconImage(icon), nullptr);
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_EQ(LoadCursor(inst, "nothing"), nullptr);
}

// The first sixteen rows are the standard colours themselves, in palette order. The last three lie
// between them: (100,100,100) is 28 from grey 128 in each channel but 100 from black, so it takes
// index 8.
TEST(PictureImport, FourBitTakesTheNearestStandardColour) {
    struct Case {
        uint8_t r, g, b;
        int index;
    } cases[] = {
        {0, 0, 0, 0},     {128, 0, 0, 1},     {0, 128, 0, 2},   {128, 128, 0, 3},  {0, 0, 128, 4},     {128, 0, 128, 5},
        {0, 128, 128, 6}, {192, 192, 192, 7}, {128, 128, 128, 8}, {255, 0, 0, 9},  {0, 255, 0, 10},    {255, 255, 0, 11},
        {0, 0, 255, 12},  {255, 0, 255, 13},  {0, 255, 255, 14}, {255, 255, 255, 15}, {100, 100, 100, 8}, {230, 20, 20, 9},
        {170, 175, 180, 7},
    };
    for (const Case& c : cases) {
        res::Image img;
        std::string error;
        ASSERT_TRUE(rc::ConvertPicture(Solid(3, 1, c.r, c.g, c.b), 4, false, img, error));
        EXPECT_EQ(Index(img, 2, 0), c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

// Grey turns white between 127 and 128. The last case is fully transparent black, which gives 1
// because it is laid over white first.
TEST(PictureImport, OneBitThresholdAndAlphaOverWhite) {
    struct Case {
        uint8_t r, g, b, a;
        int bit;
    } cases[] = {{127, 127, 127, 255, 0}, {128, 128, 128, 255, 1}, {0, 0, 255, 255, 0}, {255, 255, 0, 255, 1}, {0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        res::Image img;
        std::string error;
        // At 33 pixels wide, the last pixel falls into a second group of four bytes, so reading
        // (32, 1) also tests the row padding.
        ASSERT_TRUE(rc::ConvertPicture(Solid(33, 2, c.r, c.g, c.b, c.a), 1, true, img, error));
        EXPECT_EQ(img.bits.size(), 8u * 2);  // 33 bits padded to 8 bytes
        EXPECT_EQ(Index(img, 32, 1), c.bit) << int(c.r) << " alpha " << int(c.a);
        EXPECT_EQ(Masked(img, 32, 1), c.a < 128);
    }
}

TEST(PictureImport, EightBitPaletteLimit) {
    rc::Rgba many{257, 1, {}};
    // Makes 257 different colours: at i = 256 red wraps to 0 but green becomes 1, so the last
    // pixel does not repeat the first.
    for (int i = 0; i < 257; ++i)
        many.pixels.insert(many.pixels.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256), 0, 255});
    res::Image img;
    std::string error;
    EXPECT_FALSE(rc::ConvertPicture(many, 8, false, img, error));
    EXPECT_NE(error.find("256"), std::string::npos);
    // Dropping the last pixel leaves exactly 256 colours, the most that fit.
    many.width = 256;
    many.pixels.resize(256 * 4);
    EXPECT_TRUE(rc::ConvertPicture(many, 8, false, img, error));
    EXPECT_EQ(img.palette.size(), 256u);
    EXPECT_FALSE(rc::ConvertPicture(many, 2, false, img, error));
}

TEST(PictureImport, NotAPng) {
    // Starts like a PNG signature but goes wrong at the fifth byte.
    std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    rc::Rgba out;
    std::string error;
    EXPECT_FALSE(rc::DecodePng(junk, out, error));
    EXPECT_FALSE(error.empty());
}
