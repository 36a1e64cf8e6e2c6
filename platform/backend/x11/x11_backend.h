// The desktop backend's state: one connection, its windows, its input.
#pragma once

#include <algorithm>
#include <bitset>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/bus/session_bus.h"
#include "platform/backend/devices/input_devices.h"
#include "platform/backend/wayland/compositor_idle.h"
#include "platform/backend/x11/atoms.h"
#include "platform/backend/x11/global_input.h"
#include "platform/backend/x11/image.h"
#include "platform/backend/x11/pointer_idle.h"
#include "platform/backend/x11/screen_changes.h"
#include "platform/backend/x11/show_track.h"
#include "platform/backend/x11/wake_timer.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

// Hovering must not wake the program: motion only while a button is held.
// PropertyChangeMask is added while the window manager's word on the window
// can change (see show_state.cpp).
inline constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                   ButtonMotionMask | ExposureMask | StructureNotifyMask | FocusChangeMask;

// How often a caller that never waits still gets the connections read.
inline constexpr uint64_t kBusyReadMs = 10;

struct WindowRecord {
    backend::WindowId id = 0;
    Window xid = 0;
    bool resizable = false;
    int width = 0;
    int height = 0;
    ShowTrack show;
    bool pictureBackground = false;  // the window's background is its last picture
    Cursor cursor = 0;
    std::unique_ptr<Image> image;
    std::vector<uint32_t> laterIcon;  // all of _NET_WM_ICON, until the window manager has the window
};

// The program's own property writes would come back as PropertyNotify and
// wake it a second time for each caption: the mask is off while it writes.
// The server handles one client's batch of requests in one go, so no other
// client's change falls between.
class QuietWrites {
public:
    QuietWrites(Display* dpy, const WindowRecord& w) : dpy_(dpy), w_(w) {
        if (w_.show.watching) XSelectInput(dpy_, w_.xid, kEventMask);
    }
    ~QuietWrites() {
        if (w_.show.watching) XSelectInput(dpy_, w_.xid, kEventMask | PropertyChangeMask);
    }
    QuietWrites(const QuietWrites&) = delete;
    QuietWrites& operator=(const QuietWrites&) = delete;

private:
    Display* dpy_;
    const WindowRecord& w_;
};

class X11Backend final : public backend::Backend {
public:
    explicit X11Backend(Display* dpy);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    uint64_t NowMs() override;
    int64_t WallMs() override;
    uint64_t SuspendedMs() override;
    std::optional<backend::Event> Wait(std::optional<uint64_t> deadlineMs) override;
    std::optional<backend::Event> Poll() override;
    SIZE ScreenSize() override;
    int Scale() override { return scale_; }

    void CreateWindow(const backend::WindowDesc& desc) override;
    void DestroyWindow(backend::WindowId id) override;
    void SetTitle(backend::WindowId id, const std::string& title) override;
    void SetShowState(backend::WindowId id, backend::ShowState state, bool activate) override;
    void MoveWindow(backend::WindowId id, const RECT& frame, const RECT& client) override;
    void Activate(backend::WindowId id) override;
    void SetIcon(backend::WindowId id, std::span<const backend::PixelView> sizes) override;
    void SetCursor(backend::WindowId id, backend::PixelView shape, const uint8_t* mask, POINT hotSpot) override;
    void Present(backend::WindowId id, backend::PixelView surface, const RECT& damage) override;

    void Beep() override;
    void SuspendScreenSaver(bool suspend) override;
    void WatchGlobalInput(bool watch) override;
    backend::InputReach GlobalInputReach() override;
    std::optional<uint64_t> InputIdleMs() override;  // desktop.cpp
    std::optional<uint64_t> CompositorIdleMs() override;
    void WatchIdle(std::span<const uint64_t> thresholdsMs) override;

    void ShowStatusItem(const backend::StatusItem& item) override;  // services.cpp
    bool StatusAreaReachable() override { return Bus() != nullptr; }
    void ShowNotice(uint32_t id, const backend::Notice& notice) override;
    void WithdrawNotice(uint32_t id) override;
    bool NoticesHeard() override { return bus_ && bus_->NoticesHeard(); }
    bool OtherWindowFullscreen() override;  // fullscreen.cpp

private:
    // connection.cpp
    std::optional<backend::Event> TakeQueued();
    void TakeBuffered();
    void ReadConnection();
    bool Flush();
    bool WindowManagerRunning();
    void FinishSetup();

    // desktop.cpp
    void WatchRawInput();

    // services.cpp: each from its module at first need; nullptr without.
    bus::SessionBus* Bus();
    void OpenCompositor(const char* display);
    devices::InputDevices* Devices();
    bool ReadingDevices() const { return devices_ && devices_->Reading(); }

    // events.cpp
    void Translate(XEvent& e);
    void OnKey(WindowRecord& w, XKeyEvent& e, bool press);
    void OnButton(WindowRecord& w, const XButtonEvent& e, bool press);
    void OnExpose(WindowRecord& w, const XExposeEvent& e);
    void Push(const backend::Event& e) { queue_.push_back(e); }
    // A burst of commands from the bus queues its first only.
    void PushCommand(const backend::Event& e) {
        if (std::none_of(queue_.begin(), queue_.end(), [&e](const backend::Event& q) { return q.kind == e.kind; }))
            Push(e);
    }

    // windows.cpp and properties.cpp
    WindowRecord* Find(backend::WindowId id);
    WindowRecord* FindX(Window xid);
    void SetSizeHints(const WindowRecord& w, const RECT& frame);
    void SetInitialState(const WindowRecord& w, bool iconic);
    void SetDialogProperties(const WindowRecord& w, const WindowRecord* owner);
    void SetTextProperty(Window xid, Atom legacy, Atom net, const std::string& text);
    // A format-32 property of the parts in turn, sent as one request without a copy.
    void ChangeCardinals(Window xid, Atom property, std::span<const std::span<const uint32_t>> parts);
    void GiveLaterIcon(WindowRecord& w);
    void SetFrameFunctions(const WindowRecord& w, const backend::WindowDesc& desc);
    void SendActiveWindowMessage(const WindowRecord& w, Time time);
    void SendStateMessage(const WindowRecord& w, bool add, Atom state);
    void SetUserTime(const WindowRecord& w, Time time);
    Time ServerTime();

    // show_state.cpp
    DesktopWord ReadWord(const WindowRecord& w);
    void ReadWindowManager();
    void WriteStates(const WindowRecord& w);
    void SetBackgroundPicture(WindowRecord& w);
    void DropPicture(WindowRecord& w);
    void Carry(WindowRecord& w, const ShowActions& actions);
    void GiveIconUnmanaged(WindowRecord& w);
    void OnMapped(WindowRecord& w, bool mapped);
    void OnProperty(WindowRecord& w, const XPropertyEvent& e);
    void OnFocus(WindowRecord& w, bool in);
    void MapWaitingWindows();
    std::optional<uint64_t> NextDeadline() const;
    void PassDeadlines();

    Display* dpy_;
    int scale_ = 1;
    int screen_;
    Window root_;
    GC gc_;
    PixelFormat format_;
    Atoms atoms_{};
    int shmCompletion_ = -1;  // -1: no shared memory, or not asked yet
    bool shmAsked_ = false;
    GlobalInput global_;
    ScreenChanges screens_;
    PointerIdle pointer_;
    bool waylandSession_ = false;
    bool watchingGlobal_ = false;
    bool saverSuspended_ = false;
    uint64_t suspendedMs_ = 0;  // the most the clocks have shown asleep
    std::optional<bool> saverAvailable_;  // asked at the first suspension
    bool detectableRepeat_ = false;
    bool setUp_ = false;  // FinishSetup has run
    WindowManager wm_;
    Window timeWindow_ = 0;    // unmapped, for ServerTime's property writes
    std::bitset<256> keysDown_;
    std::deque<backend::Event> queue_;
    std::unordered_map<backend::WindowId, std::unique_ptr<WindowRecord>> windows_;
    std::unordered_map<Window, backend::WindowId> byXid_;
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<bus::SessionBus> bus_;
    bool busLooked_ = false;
    std::unique_ptr<wayland::CompositorIdle> compositor_;  // on Wayland sessions
    std::unique_ptr<devices::InputDevices> devices_;
    WakeTimer wakeTimer_;
    std::vector<pollfd> pollFds_;
    uint64_t lastReadMs_ = 0;
    unsigned long flushedRequest_ = 0;
};

}  // namespace x11
