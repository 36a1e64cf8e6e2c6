#include "platform/backend/x11/pointer_idle.h"

namespace x11 {

uint64_t PointerIdle::IdleMs(uint64_t nowMs) {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(dpy_, root_, &root, &child, &x, &y, &wx, &wy, &mask);
    const Place here{root, x, y};
    if (!last_ || here != *last_) {
        last_ = here;
        movedAtMs_ = nowMs;
    }
    return nowMs - movedAtMs_;
}

}  // namespace x11
