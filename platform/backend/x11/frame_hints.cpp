// The _MOTIF_WM_HINTS functions and decorations a window's description asks
// for.
#include "platform/backend/x11/frame_hints.h"

namespace x11 {

FrameHints FrameHintsOf(const backend::WindowDesc& desc) {
    enum : unsigned long { kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32 };
    enum : unsigned long { kBorder = 2, kResizeHandle = 4, kTitle = 8, kMenu = 16, kMinimizeButton = 32, kMaximizeButton = 64 };
    FrameHints h{kMove | kClose, kBorder | kTitle | kMenu};
    if (desc.resizable) {
        h.functions |= kResize;
        h.decorations |= kResizeHandle;
    }
    if (desc.minimizeBox && !desc.dialog) {
        h.functions |= kMinimize;
        h.decorations |= kMinimizeButton;
    }
    if (desc.maximizeBox && desc.resizable && !desc.dialog) {
        h.functions |= kMaximize;
        h.decorations |= kMaximizeButton;
    }
    // The border alone, exactly: window managers that read no other
    // combination of decorations (mutter) read this one.
    if (!desc.caption) h.decorations = kBorder;
    return h;
}

}  // namespace x11
