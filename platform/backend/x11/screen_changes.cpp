// RandR's screen changes followed, so that Xlib's screen size and the layer's
// windows keep up.
#include "platform/backend/x11/screen_changes.h"

namespace x11 {

void ScreenChanges::Init(Display* dpy, Window root) {
    int error = 0;
    if (!XRRQueryExtension(dpy, &event_, &error)) {
        event_ = -1;
        return;
    }
    XRRSelectInput(dpy, root, RRScreenChangeNotifyMask);
}

bool ScreenChanges::Translate(XEvent& e) {
    if (event_ < 0 || e.type != event_ + RRScreenChangeNotify) return false;
    XRRUpdateConfiguration(&e);
    return true;
}

}  // namespace x11
