// The user's idle time, from the input the layer sees and what the desktop
// tells of the rest.
#include "platform/user/idle.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/hooks.h"
#include "platform/user/presence.h"

namespace user {

// Before the first key the user is not typing; before the first input of
// any kind the user counts as idle only since the layer first looked, as
// nothing proves an absence before.
struct Seen {
    std::optional<uint64_t> keyAt;
    std::optional<uint64_t> inputAt;
    std::optional<uint64_t> since;
    std::array<DWORD, 2> marks{};  // by IDLE_KEYS and IDLE_ANY
};
static Seen seen;
static const kv::StateReset reset([] { seen = Seen{}; });

static uint64_t Now() { return backend::Current().NowMs(); }

static uint64_t Since() {
    if (!seen.since) seen.since = Now();
    return *seen.since;
}

uint64_t UserIdleMs(const IdleSeen& s, uint64_t nowMs, UINT what) {
    if (what != IDLE_KEYS && what != IDLE_ANY) return 0;
    auto ago = [nowMs](uint64_t at) { return nowMs - std::min(at, nowMs); };
    uint64_t idle = ago(what == IDLE_KEYS ? s.keyAtMs : std::max(s.keyAtMs, s.inputAtMs));
    if (what == IDLE_ANY && s.inputIdleMs) idle = std::min(idle, *s.inputIdleMs);
    if (s.compositorIdleMs) idle = std::min(idle, *s.compositorIdleMs);
    return idle;
}

void NoteKey() {
    Since();
    seen.keyAt = seen.inputAt = Now();
}

void NoteInput() {
    Since();
    seen.inputAt = Now();
}

bool WatchesIdle() { return seen.marks[0] || seen.marks[1]; }

}  // namespace user

DWORD GetUserIdleTime(UINT what) {
    backend::Backend& be = backend::Current();
    const uint64_t since = user::Since();
    user::IdleSeen s{user::seen.keyAt.value_or(0), user::seen.inputAt.value_or(since), std::nullopt,
                     be.CompositorIdleMs()};
    if (what == IDLE_ANY) s.inputIdleMs = be.InputIdleMs();
    return static_cast<DWORD>(std::min<uint64_t>(user::UserIdleMs(s, be.NowMs(), what), UINT32_MAX));
}

BOOL SetUserIdleThreshold(UINT what, DWORD ms) {
    if (what != IDLE_KEYS && what != IDLE_ANY) return FALSE;
    user::Since();
    user::seen.marks[what - 1] = ms;
    std::vector<uint64_t> marks;
    for (DWORD m : user::seen.marks)
        if (m && std::find(marks.begin(), marks.end(), m) == marks.end()) marks.push_back(m);
    std::sort(marks.begin(), marks.end());
    backend::Current().WatchIdle(marks);
    user::UpdateGlobalWatch();
    return TRUE;
}
