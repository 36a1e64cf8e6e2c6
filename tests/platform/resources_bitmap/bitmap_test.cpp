// LoadBitmap turns a picture resource into a bitmap whose pixels read back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"

TEST(LoadBitmap, FramesByIdAndPicturesByName) {
    HINSTANCE inst = LoadLibrary(KV_FIXTURE_MODULE);
    ASSERT_GE(HandleValue(inst), 32u);
    struct Case {
        LPCSTR name;
        int width, height;
        uint32_t topLeft;  // 0x00RRGGBB
    } cases[] = {
        {MAKEINTRESOURCE(1), 6, 4, 0xFA0507},
        {MAKEINTRESOURCE(2), 5, 3, 0x800000},
        {MAKEINTRESOURCE(3), 9, 2, 0x000000},
        {"posture", 5, 3, 0x820202},
    };
    for (const Case& c : cases) {
        HBITMAP bmp = LoadBitmap(inst, c.name);
        ASSERT_NE(bmp, nullptr);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(gdi::BitmapPixels(bmp, pixels, w, h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(pixels.at(0) & 0xFFFFFF, c.topLeft);
        DeleteObject(bmp);
    }
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(4)), nullptr);
    EXPECT_EQ(LoadBitmap(inst, "PREW"), nullptr);
    FreeLibrary(inst);
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(1)), nullptr);
}

// A reset drops the modules an earlier test left loaded: freeing the handle
// once more unloads it, whatever references were taken before the reset.
TEST(LoadBitmap, NoneAnswersAfterTheResetAndFreeLibrary) {
    headless::Install();
    LoadLibrary(KV_FIXTURE_MODULE);
    LoadLibrary(KV_FIXTURE_MODULE);
    headless::Install();
    HINSTANCE inst = LoadLibrary(KV_FIXTURE_MODULE);
    ASSERT_GE(HandleValue(inst), 32u);
    HBITMAP bmp = LoadBitmap(inst, MAKEINTRESOURCE(1));
    EXPECT_NE(bmp, nullptr);
    DeleteObject(bmp);
    FreeLibrary(inst);
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(1)), nullptr);
}

// On a screen of two device pixels per pixel a bitmap keeps its logical size
// and holds twice the pixels each way: the large picture where the container
// has one, else the picture enlarged, smoothly unless it has 16 colours or
// fewer.
TEST(LoadBitmap, AtTwiceTheScale) {
    headless::Install().SetScale(2);
    HINSTANCE inst = LoadLibrary(KV_FIXTURE_MODULE);
    ASSERT_GE(HandleValue(inst), 32u);
    struct Case {
        LPCSTR name;
        int width, height;
        bool large, smooth;
    } cases[] = {
        {MAKEINTRESOURCE(1), 6, 4, true, false},
        {MAKEINTRESOURCE(2), 5, 3, false, false},
        {MAKEINTRESOURCE(3), 9, 2, false, false},
        {"posture", 5, 3, false, true},
    };
    for (const Case& c : cases) {
        HBITMAP bmp = LoadBitmap(inst, c.name);
        ASSERT_NE(bmp, nullptr);
        BITMAP bm{};
        ASSERT_TRUE(GetObject(bmp, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(gdi::BitmapPixels(bmp, pixels, w, h));
        ASSERT_EQ(w, 2 * c.width);
        ASSERT_EQ(h, 2 * c.height);
        DeleteObject(bmp);
        if (c.large) {
            for (uint32_t p : pixels) ASSERT_EQ(p & 0xFFFFFF, 0x102030u) << "the stored large picture";
            continue;
        }
        // Against the picture at scale 1: enlarged without new colours and in
        // whole blocks, or smoothly with blends between its pixels.
        headless::Install().SetScale(1);
        HINSTANCE small = LoadLibrary(KV_FIXTURE_MODULE);
        HBITMAP one = LoadBitmap(small, c.name);
        std::vector<uint32_t> base;
        int bw = 0, bh = 0;
        ASSERT_TRUE(gdi::BitmapPixels(one, base, bw, bh));
        DeleteObject(one);
        FreeLibrary(small);
        headless::Install().SetScale(2);
        int same = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) same += pixels[y * w + x] == base[(y / 2) * bw + x / 2];
        if (c.smooth)
            EXPECT_LT(same, w * h) << "blended, not repeated";
        else
            EXPECT_EQ(same, w * h) << "each pixel repeated";
        inst = LoadLibrary(KV_FIXTURE_MODULE);
    }
    FreeLibrary(inst);
    headless::Install();
}
