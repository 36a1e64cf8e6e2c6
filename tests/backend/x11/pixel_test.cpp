// Pixels converted into the visual's channel masks.
#include <gtest/gtest.h>

#include "platform/backend/x11/image.h"

namespace {

struct PixelCase {
    uint32_t rgb;
    uint32_t pixel;
};

struct FormatCase {
    const char* name;
    unsigned long red, green, blue;
    bool identity;
    std::vector<PixelCase> pixels;
};

TEST(PixelConverterTest, PlacesChannelsInTheVisualsMasks) {
    // Narrow channels keep their top bits without rounding. In rgb565, 0x80 becomes 16 in five
    // bits and 32 in six: 0x8000 + 0x0400 + 0x0010 = 0x8410. In 0x070307 every channel falls below
    // one step, giving 0.
    const FormatCase formats[] = {
        {"rgb888", 0xFF0000, 0xFF00, 0xFF, true, {{0x123456, 0x123456}, {0xFFFFFF, 0xFFFFFF}}},
        {"bgr888", 0xFF, 0xFF00, 0xFF0000, false, {{0x123456, 0x563412}, {0xFF0000, 0x0000FF}}},
        {"rgb565",
         0xF800,
         0x07E0,
         0x001F,
         false,
         {{0xFFFFFF, 0xFFFF}, {0xFF0000, 0xF800}, {0x00FF00, 0x07E0}, {0x808080, 0x8410}, {0x070307, 0}}},
    };
    for (const FormatCase& f : formats) {
        x11::PixelConverter convert({nullptr, 24, f.red, f.green, f.blue});
        EXPECT_EQ(convert.Identity(), f.identity) << f.name;
        for (const PixelCase& p : f.pixels)
            EXPECT_EQ(convert(p.rgb), p.pixel) << f.name << " 0x" << std::hex << p.rgb;
    }
}

}  // namespace
