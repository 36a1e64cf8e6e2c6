// The window manager's functions and decorations each window style asks for.
#include "platform/backend/x11/frame_hints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

backend::WindowDesc Desc(bool resizable, bool dialog, bool minimizeBox, bool maximizeBox, bool caption = true) {
    backend::WindowDesc d{};
    d.resizable = resizable;
    d.dialog = dialog;
    d.minimizeBox = minimizeBox;
    d.maximizeBox = maximizeBox;
    d.caption = caption;
    return d;
}

TEST(FrameHints, TheFrameIsWhatTheStylesSay) {
    const struct {
        std::string name;
        backend::WindowDesc desc;
        unsigned long functions, decorations;
    } cases[] = {
        // Move 4, minimize 8, close 32; border 2, title 8, menu 16, minimize button 32.
        {"main window", Desc(false, false, true, false), 0x2c, 0x3a},
        {"dialog", Desc(false, true, true, true), 0x24, 0x1a},
        {"resizable window", Desc(true, false, true, true), 0x3e, 0x7e},
        {"fixed window with a maximize box", Desc(false, false, true, true), 0x2c, 0x3a},
        // The About box: a pop-up without a caption.
        {"no caption", Desc(false, true, false, false, false), 0x24, 0x2},
    };
    for (const auto& c : cases) {
        const x11::FrameHints h = x11::FrameHintsOf(c.desc);
        EXPECT_EQ(h.functions, c.functions) << c.name;
        EXPECT_EQ(h.decorations, c.decorations) << c.name;
    }
}

}  // namespace
