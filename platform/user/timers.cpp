// Window timers: SetTimer, KillTimer, and the WM_TIMER that falls due next.
#include "platform/user/timers.h"

#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    uint64_t due;
};

static constexpr int kDefaultCapacity = 32;
static std::vector<Timer> timers;
static int capacity = kDefaultCapacity;
static const kv::StateReset reset([] {
    timers.clear();
    capacity = kDefaultCapacity;
});

// A lower limit only refuses new timers. Those already running stay, even if there are more than
// c.
void SetTimerCapacity(int c) { capacity = c; }

void KillWindowTimers(HWND hwnd) {
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<uint64_t> NextTimerDue() {
    std::optional<uint64_t> next;
    for (const Timer& t : timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

std::optional<uint64_t> TimerDue(HWND hwnd, UINT id) {
    for (const Timer& t : timers)
        if (t.hwnd == hwnd && t.id == id) return t.due;
    return std::nullopt;
}

bool TakeDueTimer(uint64_t nowMs, MSG* msg) {
    Timer* best = nullptr;
    // The timer overdue the longest goes first, and on a tie the one earlier in the table. Taking
    // it moves its due time on, so the others get their turn.
    for (Timer& t : timers)
        if (t.due <= nowMs && (!best || t.due < best->due)) best = &t;
    if (!best) return false;
    // With a period of 100, a timer due at 1000 but taken at 1350 is next due at 1450, after one
    // message.
    best->due = nowMs + best->period;
    *msg = MSG{best->hwnd, WM_TIMER, best->id, 0, static_cast<DWORD>(nowMs), {0, 0}};
    return true;
}

}  // namespace user

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, void*) {
    if (hwnd && !user::Find(hwnd)) return 0;
    // A period of 0 would make the loop spin; the shortest period is 1 ms.
    UINT period = std::max(elapse, 1u);
    uint64_t due = backend::Current().NowMs() + period;
    // Setting a running timer again restarts it with the new period. This comes before the
    // capacity test, so it works with a full table too.
    for (user::Timer& t : user::timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = due;
            return id ? id : 1;
        }
    }
    if (static_cast<int>(user::timers.size()) >= user::capacity) return 0;
    user::timers.push_back({hwnd, id, period, due});
    // 0 means failure, so a timer with id 0 reports 1. Its stored id is still 0, which is what
    // KillTimer must be given.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto n = std::erase_if(user::timers, [&](const user::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return n ? TRUE : FALSE;
}
