// The headless backend: its virtual clocks, scripted input, windows kept in
// memory, and the loops that run a test's messages.
#include "platform/backend/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend/idle_watches.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

namespace headless {

// 2026-01-01 00:00:00 UTC.
static constexpr int64_t kFirstDayMs = 1767225600LL * 1000;

HeadlessBackend::HeadlessBackend(int w, int h) : screen_{w, h} {
    // A machine that has been up for an hour, at nine in the morning.
    now_ = 3600 * 1000;
    wallOffsetMs_ = kFirstDayMs - static_cast<int64_t>(now_);
    SetTimeOfDay(9, 0, 0);
}

void HeadlessBackend::SetTimeOfDay(int hour, int minute, int second) {
    SYSTEMTIME today;
    WallClockToLocalTime(WallMs(), &today);
    SetLocalTime(today.wYear, today.wMonth, today.wDay, hour, minute, second);
}

void HeadlessBackend::SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    tzset();
    wallOffsetMs_ = static_cast<int64_t>(mktime(&t)) * 1000 - static_cast<int64_t>(now_);
}

void HeadlessBackend::Suspend(uint64_t ms) {
    wallOffsetMs_ += static_cast<int64_t>(ms);
    suspendedMs_ += ms;
}

void HeadlessBackend::SetTimeZone(const char* tz) {
    if (tz)
        ::setenv("TZ", tz, 1);
    else
        ::unsetenv("TZ");
    tzset();
}

void HeadlessBackend::Inject(const backend::Event& e, uint64_t atMs) {
    // A time already past is raised to now_, so the default of 0 means at once.
    Scheduled s{std::max(atMs, now_), e};
    // Finds the first entry strictly later, so events due together keep the order of injection.
    // With 10, 20, 20, 30 queued, a new 20 goes just before the 30.
    auto it = std::upper_bound(script_.begin(), script_.end(), s.at,
                               [](uint64_t t, const Scheduled& x) { return t < x.at; });
    script_.insert(it, s);
}

void HeadlessBackend::InjectKey(backend::WindowId window, UINT vk, UINT ch, bool alt, bool shift) {
    backend::Event e{};
    e.kind = backend::Event::Kind::KeyDown;
    e.window = window;
    e.vk = vk;
    e.ch = ch;
    e.alt = alt;
    e.shift = shift;
    Inject(e);
    // Due at the same tick as the press; Inject's ordering of equal times is what keeps the
    // release behind it.
    e.kind = backend::Event::Kind::KeyUp;
    Inject(e);
}

void HeadlessBackend::InjectGlobalKey(UINT vk, bool up, uint64_t atMs) {
    backend::Event e{};
    e.kind = backend::Event::Kind::GlobalKey;
    e.vk = vk;
    e.up = up;
    Inject(e, atMs);
}

void HeadlessBackend::InjectGlobalButton(int button, bool up, uint64_t atMs) {
    backend::Event e{};
    e.kind = backend::Event::Kind::GlobalButton;
    e.button = button;
    e.up = up;
    Inject(e, atMs);
}

void HeadlessBackend::InjectCommand(backend::WindowId window, UINT command, uint64_t atMs) {
    backend::Event e{};
    e.kind = backend::Event::Kind::Command;
    e.window = window;
    e.command = command;
    Inject(e, atMs);
}

static void InsertSorted(std::vector<uint64_t>& times, uint64_t at) {
    times.insert(std::upper_bound(times.begin(), times.end(), at), at);
}

// The latest of times at or before now, or from when none is.
static uint64_t LatestBy(const std::vector<uint64_t>& times, uint64_t now, uint64_t from) {
    auto it = std::upper_bound(times.begin(), times.end(), now);
    return it == times.begin() ? from : std::max(from, *(it - 1));
}

void HeadlessBackend::InjectPointerMotion(uint64_t atMs) { InsertSorted(motion_, std::max(atMs, now_)); }

void HeadlessBackend::InjectCompositorActivity(uint64_t atMs) {
    InsertSorted(compositorActivity_, std::max(atMs, now_));
}

void HeadlessBackend::WatchIdle(std::span<const uint64_t> thresholdsMs) {
    idleMarks.assign(thresholdsMs.begin(), thresholdsMs.end());
    watchedSince_ = now_;
}

std::optional<uint64_t> HeadlessBackend::InputIdleMs() {
    if (!seesPointerMotion) return std::nullopt;
    return now_ - LatestBy(motion_, now_, 0);
}

// The compositor is played in full: its notices, sent at the times it
// would send them, go through the watches a desktop backend keeps.
std::optional<uint64_t> HeadlessBackend::CompositorIdleMs() {
    if (!compositorNotices) return std::nullopt;
    backend::IdleWatches watches;
    watches.Reset(idleMarks);
    uint64_t lastInput = watchedSince_;
    auto noticesUntil = [&](uint64_t t) {
        for (size_t i = 0; i < watches.Count(); ++i)
            if (t - lastInput >= watches.Mark(i)) watches.Idled(i, lastInput + watches.Mark(i));
    };
    for (uint64_t at : compositorActivity_) {
        if (at > now_) break;
        if (at < watchedSince_) continue;
        noticesUntil(at);
        if (watches.AnyIdle()) watches.Resumed();
        lastInput = at;
    }
    noticesUntil(now_);
    return watches.IdleMs(now_);
}

void HeadlessBackend::ShowStatusItem(const backend::StatusItem& item) {
    // The count rises on every call, even with an equal item, and removing the item does not lower
    // it.
    statusItem = item;
    ++statusUpdates;
}

void HeadlessBackend::ShowNotice(uint32_t id, const backend::Notice& notice) {
    // A repeated id replaces the stored notice but still counts, so noticesShown can exceed the
    // size of the map.
    notices[id] = notice;
    ++noticesShown;
}

std::optional<backend::Event> HeadlessBackend::Poll() {
    // The script is sorted, so checking the front is enough. The clock does not move here.
    if (script_.empty() || script_.front().at > now_) return std::nullopt;
    backend::Event e = script_.front().event;
    script_.pop_front();
    return e;
}

std::optional<backend::Event> HeadlessBackend::Wait(std::optional<uint64_t> deadlineMs) {
    ++waits;
    for (;;) {
        // With now_ at 1000 and a deadline of 2000, an event at 1500 sets the clock to 1500 and is
        // returned; one at 2500 stays queued and the clock stops at 2000.
        if (!script_.empty() && (!deadlineMs || script_.front().at <= *deadlineMs)) {
            // The clock never runs backwards here, and it reaches the event's time, so the Poll
            // below is sure to find it due.
            now_ = std::max(now_, script_.front().at);
            return Poll();
        }
        if (deadlineMs) {
            now_ = std::max(now_, *deadlineMs);
            return std::nullopt;
        }
        // With an empty script and no deadline nothing could end the wait, so the test fails
        // loudly instead of hanging.
        if (!onIdle) {
            std::fputs("headless: the layer waits for input that no test will send\n", stderr);
            std::abort();
        }
        size_t before = script_.size();
        onIdle();
        // If the callback queued nothing, return empty-handed so that the caller can look at its
        // own state, such as a quit; otherwise go round again and deliver.
        if (script_.size() == before) return std::nullopt;
    }
}

const WindowState* HeadlessBackend::Window(backend::WindowId id) const {
    // The pointer refers into the map and holds until that window is destroyed.
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::CreateWindow(const backend::WindowDesc& desc) {
    WindowState& w = windows_[desc.id];
    w.title = desc.title;
    w.frame = desc.frame;
    w.client = desc.client;
    w.dialog = desc.dialog;
    w.owner = desc.owner;
}

void HeadlessBackend::DestroyWindow(backend::WindowId id) { windows_.erase(id); }

void HeadlessBackend::SetTitle(backend::WindowId id, const std::string& title) {
    if (auto it = windows_.find(id); it != windows_.end()) {
        it->second.title = title;
        ++it->second.titleWrites;
    }
}

void HeadlessBackend::SetShowState(backend::WindowId id, backend::ShowState state, bool) {
    if (auto it = windows_.find(id); it != windows_.end()) it->second.show = state;
}

void HeadlessBackend::MoveWindow(backend::WindowId id, const RECT& frame, const RECT& client) {
    if (auto it = windows_.find(id); it != windows_.end()) {
        it->second.frame = frame;
        it->second.client = client;
    }
}

void HeadlessBackend::SetIcon(backend::WindowId id, std::span<const backend::PixelView> sizes) {
    auto it = windows_.find(id);
    // An empty list keeps the earlier icon, and front() below needs at least one size.
    if (it == windows_.end() || sizes.empty()) return;
    WindowState& w = it->second;
    w.iconSizes.clear();
    for (const backend::PixelView& icon : sizes) {
        WindowState::IconSize size{icon.width, icon.height, {}};
        // Copied row by row because stride, counted in pixels, may exceed the width; the stored
        // copy has no gaps.
        for (int y = 0; y < icon.height; ++y)
            size.pixels.insert(size.pixels.end(), icon.pixels + y * icon.stride,
                               icon.pixels + y * icon.stride + icon.width);
        w.iconSizes.push_back(std::move(size));
    }
    w.iconWidth = w.iconSizes.front().width;
    w.iconHeight = w.iconSizes.front().height;
    w.icon = w.iconSizes.front().pixels;
}

void HeadlessBackend::Present(backend::WindowId id, backend::PixelView s, const RECT& damage) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    WindowState& w = it->second;
    // A new size discards the old picture, so pixels outside the damage read 0 until presented. At
    // an unchanged size they keep their earlier values.
    if (w.presentedWidth != s.width || w.presentedHeight != s.height) {
        w.presentedWidth = s.width;
        w.presentedHeight = s.height;
        w.presented.assign(static_cast<size_t>(s.width) * s.height, 0);
    }
    // Damage is clipped to the surface, with right and bottom exclusive: on 100 x 50, a damage of
    // (-5, 40, 20, 60) copies columns 0 to 19 of rows 40 to 49.
    for (int y = std::max(0, static_cast<int>(damage.top)); y < std::min(s.height, static_cast<int>(damage.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(damage.left)); x < std::min(s.width, static_cast<int>(damage.right)); ++x)
            w.presented[static_cast<size_t>(y) * s.width + x] = s.pixels[y * s.stride + x];
}

HeadlessBackend& Install(int w, int h) {
    // The layer is reset once while the previous backend is still installed, and again below with
    // the new one in place.
    if (backend::Installed()) kv::ResetLayerState();
    auto be = std::make_unique<HeadlessBackend>(w, h);
    HeadlessBackend& ref = *be;
    backend::Install(std::move(be));
    kv::ResetLayerState();
    return ref;
}

// Handles one message. False means that none came by the deadline; WM_QUIT returns true and is
// reported through quit, before the filter could see it.
static bool Pump(std::optional<uint64_t> deadline, const MessageFilter& filter, bool* quit) {
    MSG msg;
    if (!user::NextMessage(&msg, deadline)) return false;
    if (msg.message == WM_QUIT) {
        *quit = true;
        return true;
    }
    if (filter && filter(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return true;
}

bool RunFor(uint32_t ms, const MessageFilter& filter) {
    // Fixed once for the whole loop, so time that passes while messages are handled counts towards
    // ms.
    uint64_t end = backend::Current().NowMs() + ms;
    bool quit = false;
    while (!quit && Pump(end, filter, &quit)) {
    }
    return !quit;
}

bool RunUntil(const std::function<bool()>& pred, uint32_t maxMs, const MessageFilter& filter) {
    uint64_t end = backend::Current().NowMs() + maxMs;
    bool quit = false;
    // The condition is tested before each message, so one that already holds runs nothing. It is
    // asked again on return, so pred must bear repeated calls.
    while (!pred() && !quit && Pump(end, filter, &quit)) {
    }
    return pred();
}

}  // namespace headless
