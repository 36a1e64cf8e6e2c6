#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

namespace {

// A list property of 32-bit items (atoms, windows), empty when it is absent.
std::vector<Atom> AtomList(Display* dpy, Window w, Atom property, Atom type) {
    Atom actual = kNone;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> out;
    if (XGetWindowProperty(dpy, w, property, 0, 64, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == type && format == 32 && data)
        out.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return out;
}

}  // namespace

// Asked only while a break is due, so two round trips are no idle cost.
bool X11Backend::OtherWindowFullscreen() {
    const std::vector<Atom> active = AtomList(dpy_, root_, atoms_.netActiveWindow, XA_WINDOW);
    if (active.empty() || active[0] == kNone || FindX(active[0])) return false;
    static const Atom fullscreen = XInternAtom(dpy_, "_NET_WM_STATE_FULLSCREEN", False);
    for (Atom state : AtomList(dpy_, active[0], atoms_.netWmState, XA_ATOM))
        if (state == fullscreen) return true;
    return false;
}

}  // namespace x11
