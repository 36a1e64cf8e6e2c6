// The desktop's bell, screen saver and system-wide input.
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/backend/x11/session.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

constexpr const char* kInputDevices = "/dev/input";

void X11Backend::Beep() {
    // The desktop turns the bell into its own alert sound.
    XkbBell(dpy_, kNone, 0, kNone);
    XFlush(dpy_);
}

void X11Backend::SuspendScreenSaver(bool suspend) {
    if (!saverAvailable_) {
        int event = 0, error = 0;
        saverAvailable_ = XScreenSaverQueryExtension(dpy_, &event, &error);
    }
    // The server counts suspensions: ask only on a change.
    if (!*saverAvailable_ || suspend == saverSuspended_) return;
    XScreenSaverSuspend(dpy_, suspend);
    saverSuspended_ = suspend;
    XFlush(dpy_);
}

backend::InputReach X11Backend::GlobalInputReach() {
    return ReachOf(waylandSession_, global_.Available(), ReadingDevices());
}

void X11Backend::WatchIdle(std::span<const uint64_t> thresholdsMs) {
    if (compositor_) compositor_->Watch(thresholdsMs);
    if (bus_) bus_->WatchShellIdle(thresholdsMs);
}

std::optional<uint64_t> X11Backend::InputIdleMs() {
    if (!global_.Available()) return std::nullopt;
    const uint64_t now = NowMs();
    const uint64_t idle = pointer_.IdleMs(now);
    if (pointer_.Watching(now) != global_.WatchingMotion()) global_.WatchMotion(pointer_.Watching(now));
    return idle;
}

std::optional<uint64_t> X11Backend::CompositorIdleMs() {
    std::optional<uint64_t> idle = compositor_ ? compositor_->IdleMs() : std::nullopt;
    if (auto shell = bus_ ? bus_->ShellIdleMs() : std::nullopt) idle = std::min(idle.value_or(*shell), *shell);
    return idle;
}

// Where the input devices are read they see every key, an X program's too:
// the server's raw events would count those twice.
void X11Backend::WatchRawInput() {
    global_.Watch(watchingGlobal_ && !ReadingDevices());
    XFlush(dpy_);
}

void X11Backend::WatchGlobalInput(bool watch) {
    if (watch == watchingGlobal_) return;
    watchingGlobal_ = watch;
    if (waylandSession_ && watch)
        if (devices::InputDevices* d = Devices()) d->Open(kInputDevices, true);
    if (!watch && devices_) devices_->Close();
    static bool told = false;
    if (watch && !told) {
        told = true;
        const backend::InputReach reach = GlobalInputReach();
        if (reach == backend::InputReach::OwnWindows)
            std::fprintf(stderr,
                         "%s: the X server has no XInput 2.2: keys and clicks are counted only in this program's own "
                         "windows\n",
                         program_invocation_short_name);
        else if (reach == backend::InputReach::XPrograms)
            std::fprintf(stderr,
                         "%s: %s in %s: keys and clicks are counted only in X11 programs (the help's \"Counting "
                         "every program\" tells how to change that)\n",
                         program_invocation_short_name,
                         devices_ && devices_->Refused() ? "the input devices may not be read"
                                                         : "no input device was found",
                         kInputDevices);
    }
    WatchRawInput();
}

}  // namespace x11
