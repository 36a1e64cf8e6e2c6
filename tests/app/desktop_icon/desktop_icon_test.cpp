// The icon the main window offers the desktop, at the launcher's large sizes.
#include <gtest/gtest.h>

#include <vector>

#include "support/program.h"

namespace {

// The desktop gets the window's small icon and the launcher's picture at its
// large sizes, each with a see-through background.
TEST(DesktopIcon, TheWindowOffersTheLaunchersPictureAtLargeSizes) {
    kvtest::Program p("[Kestravoln]\nstart=0\n", 10, 0, 0);
    const headless::WindowState* w = p.desk().Window(static_cast<backend::WindowId>(HandleValue(p.main())));
    ASSERT_NE(w, nullptr);
    std::vector<int> widths;
    for (const auto& size : w->iconSizes) {
        widths.push_back(size.width);
        EXPECT_EQ(size.width, size.height);
        if (size.width < 48) continue;
        const auto alpha = [&](int x, int y) { return size.pixels[static_cast<size_t>(y * size.width + x)] >> 24; };
        EXPECT_EQ(alpha(0, 0), 0u) << size.width << ": a corner is transparent";
        EXPECT_EQ(alpha(size.width / 2, size.height / 2), 0xFFu) << size.width << ": the figure is opaque";
    }
    EXPECT_EQ(widths, (std::vector<int>{32, 48, 64, 128, 256}));
}

}  // namespace
