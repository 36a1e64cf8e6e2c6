// LoadBitmap turns a picture resource into a bitmap whose pixels read back.
#include <gtest/gtest.h>

#include <vector>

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
