// The X connection: opening it, the clocks, the screen, and the one poll loop
// over X, the bus, the devices and the timer.
#include <poll.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>

#include "platform/backend/x11/session.h"
#include "platform/backend/x11/wm_io.h"
#include "platform/backend/x11/x11.h"
#include "platform/backend/x11/modules.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

namespace {

// Xlib's own handler ends the process on any error; a request on a window
// the window manager has just destroyed must not.
int ReportError(Display* dpy, XErrorEvent* e) {
    char text[160];
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error: %s (request %d.%d)\n", program_invocation_short_name, text, e->request_code,
                 e->minor_code);
    return 0;
}

// Xft.dpi of the resources the desktop put on the root window, 0 without it.
int XftDpi(Display* dpy) {
    const char* resources = XResourceManagerString(dpy);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    if (!db) return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = std::atoi(value.addr);
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace

std::unique_ptr<backend::Backend> Open(std::string& error) {
    const char* name = XDisplayName(nullptr);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        error = std::string("cannot open the X display \"") + (name ? name : "") +
                "\" (is DISPLAY set and the X server running?)";
        return nullptr;
    }
    return std::make_unique<X11Backend>(dpy);
}

X11Backend::X11Backend(Display* dpy)
    : dpy_(dpy), screen_(DefaultScreen(dpy)), root_(RootWindow(dpy, screen_)), gc_(XCreateGC(dpy, root_, 0, nullptr)) {
    XSetErrorHandler(ReportError);
    KeepModuleFiles();
    scale_ = backend::ChooseScale(std::getenv("GDK_SCALE"), XftDpi(dpy));
    Visual* visual = DefaultVisual(dpy, screen_);
    format_ = {visual, DefaultDepth(dpy, screen_), visual->red_mask, visual->green_mask, visual->blue_mask};
    atoms_.Load(dpy);
    // Asked before the first map, so that the hooks' selection goes out
    // ahead of it: a key typed the moment the window manager has the window
    // is seen.
    global_.Init(dpy, root_);
    waylandSession_ = IsWaylandSession(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
    // XWayland shows nothing of what the user does in Wayland programs:
    // the compositor tells when the user is active, by a Wayland idle
    // protocol or, in GNOME, by the shell's idle monitor on the bus.
    if (waylandSession_) {
        if (const char* display = std::getenv("WAYLAND_DISPLAY")) OpenCompositor(display);
        if (bus::SessionBus* b = Bus()) {
            b->FollowShellIdle([this] { return NowMs(); });
            b->Open();
        }
    }
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = PropertyChangeMask;
    timeWindow_ = XCreateWindow(dpy, root_, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                CWOverrideRedirect | CWEventMask, &attrs);
    // XOpenDisplay has just read the connection.
    lastReadMs_ = NowMs();
}

// Each of these waits for the server's answer, and the first window's map
// needs none of them: they are asked once it has gone out, before the
// connection is first read for events.
void X11Backend::FinishSetup() {
    if (setUp_) return;
    setUp_ = true;
    screens_.Init(dpy_, root_);
    Bool supported = False;
    // The server then sends no release before each repeated press, so a
    // held key is one press, repeats and one release.
    XkbSetDetectableAutoRepeat(dpy_, True, &supported);
    detectableRepeat_ = supported;
}

X11Backend::~X11Backend() {
    while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
    if (saverSuspended_) XScreenSaverSuspend(dpy_, False);
    XDestroyWindow(dpy_, timeWindow_);
    XFreeGC(dpy_, gc_);
    XCloseDisplay(dpy_);
}

uint64_t X11Backend::NowMs() {
    // The monotonic clock counts from boot: the tick count is the time the
    // system has been up.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static int64_t ClockMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t X11Backend::WallMs() { return ClockMs(CLOCK_REALTIME); }

// The boot-time clock runs on while the machine sleeps; the monotonic one,
// which the tick count reads, does not. Read one after the other, their
// difference wavers by a millisecond: it is kept from going back.
uint64_t X11Backend::SuspendedMs() {
    const int64_t asleep = ClockMs(CLOCK_BOOTTIME) - ClockMs(CLOCK_MONOTONIC);
    if (asleep > 0 && static_cast<uint64_t>(asleep) > suspendedMs_) suspendedMs_ = static_cast<uint64_t>(asleep);
    return suspendedMs_;
}

SIZE X11Backend::ScreenSize() { return {DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)}; }

std::optional<backend::Event> X11Backend::TakeQueued() {
    if (queue_.empty()) return std::nullopt;
    backend::Event e = queue_.front();
    queue_.pop_front();
    return e;
}

void X11Backend::TakeBuffered() {
    // QueuedAlready: what Xlib has read, whoever read it (a round trip
    // inside a translation reads too), without a system call.
    while (XEventsQueued(dpy_, QueuedAlready) > 0) {
        XEvent e;
        XNextEvent(dpy_, &e);
        Translate(e);
    }
}

void X11Backend::ReadConnection() {
    lastReadMs_ = NowMs();
    XEventsQueued(dpy_, QueuedAfterReading);
    TakeBuffered();
}

bool X11Backend::Flush() {
    // XFlush also reads the connection, a system call that finds nothing
    // while the user types: only when requests went out since the last.
    if (XNextRequest(dpy_) == flushedRequest_) return false;
    XFlush(dpy_);
    flushedRequest_ = XNextRequest(dpy_);
    return XEventsQueued(dpy_, QueuedAlready) > 0;
}

std::optional<backend::Event> X11Backend::Poll() {
    if (queue_.empty()) TakeBuffered();
    // The loop reads its connections when poll says so. A caller that stays
    // busy without waiting (a stream of posted messages or due timers) still
    // sees input and the bus, every kBusyReadMs.
    if (queue_.empty() && NowMs() - lastReadMs_ >= kBusyReadMs) {
        FinishSetup();
        ReadConnection();
        if (queue_.empty() && bus_) bus_->Process();
    }
    return TakeQueued();
}

std::optional<backend::Event> X11Backend::Wait(std::optional<uint64_t> deadlineMs) {
    using namespace std::chrono;
    for (;;) {
        if (queue_.empty()) TakeBuffered();
        if (auto e = TakeQueued()) return e;
        // The layer has drawn all it had to: a window still waiting for its
        // picture goes on the screen as it is.
        MapWaitingWindows();
        if (!setUp_) {
            FinishSetup();
            continue;
        }
        const int64_t nowUs = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
        if (deadlineMs && static_cast<int64_t>(*deadlineMs) * 1000 <= nowUs) return std::nullopt;
        // A request the window manager may leave unanswered, and the bus's
        // own deadline (a call's timeout, or messages it has read already),
        // wake the loop too, but are no deadline of the caller's.
        const std::optional<uint64_t> own = NextDeadline();
        if (own && static_cast<int64_t>(*own) * 1000 <= nowUs) {
            PassDeadlines();
            continue;
        }
        std::optional<uint64_t> bus = bus_ ? bus_->DeadlineMs() : std::nullopt;
        if (bus && static_cast<int64_t>(*bus) * 1000 <= nowUs) {
            bus_->Process();
            if (!queue_.empty()) continue;
            bus = bus_->DeadlineMs();
        }
        std::optional<uint64_t> wake = deadlineMs;
        if (bus && (!wake || *bus < *wake)) wake = bus;
        if (own && (!wake || *own < *wake)) wake = own;
        int timeout = -1;
        wakeTimer_.Arm(wake, static_cast<uint64_t>(nowUs / 1000));
        if (wake && wakeTimer_.Fd() < 0) {
            // Rounded up: waking a little early would find nothing due and spin.
            const int64_t leftUs = std::max<int64_t>(static_cast<int64_t>(*wake) * 1000 - nowUs, 0);
            timeout = static_cast<int>(std::min<int64_t>((leftUs + 999) / 1000, INT_MAX));
        }
        // Flushing reads the connection too: what it brings comes first.
        if (Flush()) continue;
        // The X connection, the bus, the compositor, the wake-up, then the
        // input devices.
        pollFds_.assign({{ConnectionNumber(dpy_), POLLIN, 0},
                         {bus_ ? bus_->Fd() : -1, bus_ ? bus_->Events() : short{0}, 0},
                         {compositor_ ? compositor_->Fd() : -1, compositor_ ? compositor_->Events() : short{0}, 0},
                         {wakeTimer_.Fd(), POLLIN, 0}});
        if (devices_) devices_->AddPollFds(pollFds_);
        if (poll(pollFds_.data(), pollFds_.size(), timeout) < 0 && errno != EINTR) return std::nullopt;
        // One read of each connection that has something: the events it
        // brings are all taken before the next poll.
        if (pollFds_[0].revents) ReadConnection();
        if (pollFds_[1].revents) bus_->Process();
        if (pollFds_[2].revents) compositor_->Process(pollFds_[2].revents & (POLLIN | POLLHUP | POLLERR));
        if (devices_) {
            const bool reading = devices_->Reading();
            devices_->Handle(std::span(pollFds_).subspan(4));
            if (devices_->Reading() != reading) WatchRawInput();
        }
    }
}

bool X11Backend::WindowManagerRunning() { return !ReadLongs(dpy_, root_, atoms_.netSupportingWmCheck, XA_WINDOW, 1).empty(); }

}  // namespace x11
