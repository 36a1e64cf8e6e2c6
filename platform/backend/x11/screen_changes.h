// The screen's size as RandR changes it (a new resolution, a monitor
// plugged in or out): Xlib's idea of the screen follows, and the layer is
// told so that it keeps its windows on the screen.
#pragma once

#include "platform/backend/x11/xlib.h"

namespace x11 {

class ScreenChanges {
public:
    void Init(Display* dpy, Window root);
    // Whether e was a change of the screen; DisplayWidth and DisplayHeight
    // then give the new size.
    bool Translate(XEvent& e);

private:
    int event_ = -1;  // -1: no RandR
};

}  // namespace x11
