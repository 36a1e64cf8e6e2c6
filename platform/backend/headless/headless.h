// A backend without a display, for tests: in-memory screens, a virtual clock
// that jumps to the next due timer, scripted input, and a look at every
// top-level window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/types.h"

namespace headless {

struct WindowState {
    std::string title;
    int titleWrites = 0;  // each SetTitle, for tests of what reaches the desktop
    backend::ShowState show = backend::ShowState::Hidden;
    RECT frame{};
    RECT client{};
    bool dialog = false;
    backend::WindowId owner = 0;
    std::vector<uint32_t> presented;  // what was last shown of the client surface
    int presentedWidth = 0;
    int presentedHeight = 0;
    std::vector<uint32_t> icon;  // the first of the sizes
    int iconWidth = 0;
    int iconHeight = 0;
    struct IconSize {
        int width, height;
        std::vector<uint32_t> pixels;
    };
    std::vector<IconSize> iconSizes;  // all of them, in order
};

class HeadlessBackend : public backend::Backend {
public:
    HeadlessBackend(int screenWidth = 640, int screenHeight = 480);

    // ---- test control ----
    // The virtual clock: tick milliseconds (the wall clock moves along), and
    // the wall clock set to a local time of day on the day it shows, or to a
    // local date and time, in the process's time zone.
    void SetTickMs(uint64_t ms) { now_ = ms; }
    void SetTimeOfDay(int hour, int minute, int second);
    void SetLocalTime(int year, int month, int day, int hour, int minute, int second);
    // The wall clock set forward or back, as a user or a time server does.
    void JumpWallClock(int64_t ms) { wallOffsetMs_ += ms; }
    // The machine sleeps: the wall clock runs on, the tick count does not.
    void Suspend(uint64_t ms);
    // The time zone of the whole process (TZ), as the system's would change.
    static void SetTimeZone(const char* tz);
    void SetScreenSize(int w, int h) { screen_ = {w, h}; }
    // Device pixels per logical pixel; set before the first window.
    void SetScale(int scale) { scale_ = scale; }
    // Queues an event, delivered when the clock reaches atMs (now if earlier).
    void Inject(const backend::Event& e, uint64_t atMs = 0);
    // A key pressed and released for a window (0: whichever has the focus).
    void InjectKey(backend::WindowId window, UINT vk, UINT ch = 0, bool alt = false, bool shift = false);
    // A key or button anywhere on the desktop, as the global input watch reports it.
    void InjectGlobalKey(UINT vk, bool up, uint64_t atMs = 0);
    void InjectGlobalButton(int button, bool up, uint64_t atMs = 0);
    size_t PendingEvents() const { return script_.size(); }
    // Called when Wait has nothing to deliver and no deadline: a test's chance
    // to inject input or quit; without one the wait would never end.
    std::function<void()> onIdle;

    int beeps = 0;
    bool screenSaverSuspended = false;
    bool watchingGlobalInput = false;
    backend::InputReach inputReach = backend::InputReach::AllPrograms;  // whose keys the global events are
    // Pointer motion anywhere on the desktop at atMs, as an X server's idle
    // counter sees it; with seesPointerMotion false the desktop has none.
    void InjectPointerMotion(uint64_t atMs);
    bool seesPointerMotion = true;
    // Input that only the compositor sees (keys in a Wayland program) at
    // atMs. With compositorNotices it tells of it as a compositor does: an
    // idle notice when a watched mark's time has passed without input, and
    // "active" at the next input.
    void InjectCompositorActivity(uint64_t atMs);
    bool compositorNotices = false;
    std::vector<uint64_t> idleMarks;  // what the layer asked to be watched
    uint64_t waits = 0;  // how often the layer blocked
    // The status item and the notices as the program last set them.
    std::optional<backend::StatusItem> statusItem;
    int statusUpdates = 0;
    bool statusAreaReachable = true;  // false plays a desktop without a session bus
    std::map<uint32_t, backend::Notice> notices;  // those shown and not withdrawn
    int noticesShown = 0;
    bool otherWindowFullscreen = false;  // what OtherWindowFullscreen answers
    bool noticesHeard = true;  // false plays a desktop without a notification server
    // A menu entry, click or notice action, as the desktop would send it.
    void InjectCommand(backend::WindowId window, UINT command, uint64_t atMs = 0);
    const std::map<backend::WindowId, WindowState>& Windows() const { return windows_; }
    const WindowState* Window(backend::WindowId id) const;

    // ---- backend ----
    uint64_t NowMs() override { return now_; }
    int64_t WallMs() override { return static_cast<int64_t>(now_) + wallOffsetMs_; }
    uint64_t SuspendedMs() override { return suspendedMs_; }
    std::optional<backend::Event> Wait(std::optional<uint64_t> deadlineMs) override;
    std::optional<backend::Event> Poll() override;
    SIZE ScreenSize() override { return screen_; }
    int Scale() override { return scale_; }
    void CreateWindow(const backend::WindowDesc& desc) override;
    void DestroyWindow(backend::WindowId id) override;
    void SetTitle(backend::WindowId id, const std::string& title) override;
    void SetShowState(backend::WindowId id, backend::ShowState state, bool activate) override;
    void MoveWindow(backend::WindowId id, const RECT& frame, const RECT& client) override;
    void Activate(backend::WindowId) override {}
    void SetIcon(backend::WindowId id, std::span<const backend::PixelView> sizes) override;
    void SetCursor(backend::WindowId, backend::PixelView, const uint8_t*, POINT) override {}
    void Present(backend::WindowId id, backend::PixelView surface, const RECT& damage) override;
    void Beep() override { ++beeps; }
    void SuspendScreenSaver(bool suspend) override { screenSaverSuspended = suspend; }
    void WatchGlobalInput(bool watch) override { watchingGlobalInput = watch; }
    backend::InputReach GlobalInputReach() override { return inputReach; }
    void WatchIdle(std::span<const uint64_t> thresholdsMs) override;
    std::optional<uint64_t> InputIdleMs() override;
    std::optional<uint64_t> CompositorIdleMs() override;
    void ShowStatusItem(const backend::StatusItem& item) override;
    bool StatusAreaReachable() override { return statusAreaReachable; }
    void ShowNotice(uint32_t id, const backend::Notice& notice) override;
    void WithdrawNotice(uint32_t id) override { notices.erase(id); }
    bool OtherWindowFullscreen() override { return otherWindowFullscreen; }
    bool NoticesHeard() override { return noticesHeard; }

private:
    struct Scheduled {
        uint64_t at;
        backend::Event event;
    };
    uint64_t now_ = 0;
    int64_t wallOffsetMs_ = 0;  // wall clock = now_ + offset
    uint64_t suspendedMs_ = 0;
    SIZE screen_;
    int scale_ = 1;
    std::deque<Scheduled> script_;
    std::vector<uint64_t> motion_;              // sorted
    std::vector<uint64_t> compositorActivity_;  // sorted
    uint64_t watchedSince_ = 0;                 // when the marks were last set
    std::map<backend::WindowId, WindowState> windows_;
};

// Installs a fresh headless backend and resets the layer's state (windows,
// classes, timers, hooks, queues); returns the backend for the test to drive.
HeadlessBackend& Install(int screenWidth = 640, int screenHeight = 480);

// Offered each message before it is dispatched (an accelerator table, a
// dialog); returns true when it has handled the message.
using MessageFilter = std::function<bool(MSG&)>;

// Runs the message loop for ms of virtual time. Returns false if WM_QUIT arrived.
bool RunFor(uint32_t ms, const MessageFilter& filter = {});
// Runs until pred() holds or maxMs of virtual time passed; returns pred().
bool RunUntil(const std::function<bool()>& pred, uint32_t maxMs, const MessageFilter& filter = {});

}  // namespace headless
