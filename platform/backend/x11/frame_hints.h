// The frame a window manager draws for a window, as _MOTIF_WM_HINTS says it:
// plain logic, so the rule is tested without a display.
#pragma once

#include "platform/backend/backend.h"

namespace x11 {

struct FrameHints {
    unsigned long functions;
    unsigned long decorations;
};

// Window managers offer only the buttons and actions these allow, so the
// desktop draws what the window's styles say: a dialog moves and closes, a
// fixed-size window is never maximized, a pop-up without a caption gets a
// border and no title bar.
FrameHints FrameHintsOf(const backend::WindowDesc& desc);

}  // namespace x11
