// Whether another program's window is fullscreen with the focus.
#include <vector>

#include "platform/backend/x11/wm_io.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

// Asked only while a break is due, so two round trips are no idle cost.
bool X11Backend::OtherWindowFullscreen() {
    const std::vector<unsigned long> active = ReadLongs(dpy_, root_, atoms_.netActiveWindow, XA_WINDOW, 1);
    if (active.empty() || active[0] == kNone || FindX(active[0])) return false;
    for (Atom state : ReadLongs(dpy_, active[0], atoms_.netWmState, XA_ATOM, 64))
        if (state == atoms_.netWmStateFullscreen) return true;
    return false;
}

}  // namespace x11
