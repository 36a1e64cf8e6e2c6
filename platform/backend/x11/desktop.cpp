// The desktop's bell, screen saver and system-wide input.
#include <cerrno>
#include <cstdio>

#include "platform/backend/x11/session.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

void X11Backend::Beep() {
    // The desktop turns the bell into its own alert sound.
    XkbBell(dpy_, kNone, 0, kNone);
    XFlush(dpy_);
}

void X11Backend::SuspendScreenSaver(bool suspend) {
    // The server counts suspensions: ask only on a change.
    if (!saverAvailable_ || suspend == saverSuspended_) return;
    XScreenSaverSuspend(dpy_, suspend);
    saverSuspended_ = suspend;
    XFlush(dpy_);
}

backend::InputReach X11Backend::GlobalInputReach() { return ReachOf(waylandSession_, global_.Available(), false); }

void X11Backend::WatchIdle(std::span<const uint64_t> thresholdsMs) { compositor_.Watch(thresholdsMs); }

void X11Backend::WatchGlobalInput(bool watch) {
    if (watch == watchingGlobal_) return;
    watchingGlobal_ = watch;
    static bool told = false;
    if (watch && !global_.Available() && !told) {
        told = true;
        std::fprintf(stderr,
                     "%s: the X server has no XInput 2.2: keys and clicks are counted only in this program's own "
                     "windows\n",
                     program_invocation_short_name);
    }
    global_.Watch(watch);
    XFlush(dpy_);
}

}  // namespace x11
