// Pointer motion for time away, without a wake-up for each move: the
// pointer's place is looked at when the layer asks. The server's own idle
// counter is no help here: a program that keeps the screen saver off (a
// video player) resets it, and an absent user would count as present.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend/x11/xlib.h"

namespace x11 {

class PointerIdle {
public:
    void Init(Display* dpy, Window root) {
        dpy_ = dpy;
        root_ = root;
    }
    // Since the look that found the pointer moved, or since the first look.
    uint64_t IdleMs(uint64_t nowMs);

private:
    struct Place {
        Window root;
        int x, y;
        bool operator==(const Place&) const = default;
    };
    Display* dpy_ = nullptr;
    Window root_ = 0;
    std::optional<Place> last_;
    uint64_t movedAtMs_ = 0;
};

}  // namespace x11
