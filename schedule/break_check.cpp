// The break decisions carried out: the clocks and the user read for a tick,
// the window restored, the notices, a look again at a pause in the typing.
#include <algorithm>

#include "activity/activity_ring.h"
#include "resources/command_ids.h"
#include "schedule/schedule.h"
#include "schedule/typing_pause.h"
#include "settings/settings_file.h"

constexpr UINT kBreakNotice = 1;

void WithdrawBreakNotice() { WithdrawNotice(kBreakNotice); }

void StartBreakNow(HWND hwnd) {
    WithdrawBreakNotice();
    if (IsIconic(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

static void ShowBreakNotice(HWND hwnd, LPCSTR summary, LPCSTR body, UINT first, LPCSTR firstText, UINT second,
                            LPCSTR secondText) {
    NOTICE n{hwnd, summary, body, {first, second}, {firstText, secondText}};
    ShowNotice(kBreakNotice, &n);
}

static void AnnounceBreak(HWND hwnd) {
    char summary[40];
    wsprintf(summary, "Break at %s", BreakAtText());
    ShowBreakNotice(hwnd, summary, "Snooze moves it five minutes on; Skip goes to the one after.", IDM_SNOOZE, "Snooze",
                    IDM_SKIP, "Skip");
}

// The wait has a bound, and the notice names it.
static void TellBreakWaits(HWND hwnd, const BreakNow& now) {
    SYSTEMTIME latest;
    WallClockToLocalTime(now.wallMs + static_cast<int32_t>(breakRecord.heldUntilTick - now.tick), &latest);
    char body[64];
    wsprintf(body, "It starts at %02d:%02d:%02d %s at the latest.", TwelveHour(latest.wHour), latest.wMinute,
             latest.wSecond, SuffixOfHour(latest.wHour));
    ShowBreakNotice(hwnd, "Break waiting until your fullscreen window closes", body, IDM_STARTNOW, "Start now",
                    IDM_SNOOZE, "Snooze");
}

static uint32_t AwayMs() { return awayMinutes > 0 ? static_cast<uint32_t>(awayMinutes) * 60000 : 0; }

// Where the desktop tells idle time only as it crosses a mark, the time
// away that counts as a break is one; set again only when it changes.
static uint32_t awayWatched = 0;
static const kv::StateReset reset(awayWatched);

static void WatchForAway(uint32_t awayMs) {
    if (awayMs == awayWatched) return;
    awayWatched = awayMs;
    SetUserIdleThreshold(IDLE_ANY, awayMs);
}

// The last look at every input, and what it found.
struct InputLook {
    bool done;
    uint32_t tick;
    uint32_t idleMs;
};
static InputLook inputLook{};
static const kv::StateReset resetLook(inputLook);

// Between looks the keys, and the last look grown older, bound the idle time.
static uint32_t IdleAnyMs(const BreakNow& now, uint32_t idleKeysMs, uint32_t awayMs) {
    const uint32_t sinceLook = inputLook.done ? now.tick - inputLook.tick : UINT32_MAX;
    if (LookForAway(breakRecord, now, awayMs, sinceLook)) {
        inputLook = {true, now.tick, GetUserIdleTime(IDLE_ANY)};
        return inputLook.idleMs;
    }
    const uint64_t aged = inputLook.done ? static_cast<uint64_t>(inputLook.idleMs) + sinceLook : UINT32_MAX;
    return static_cast<uint32_t>(std::min<uint64_t>(idleKeysMs, aged));
}

void ResetBreakRecord() {
    breakRecord = FreshBreakRecord();
    awayWatched = 0;
    inputLook = InputLook{};
}

// Another program's fullscreen window is asked for only while it matters.
static BreakInputs ReadInputs(HWND hwnd, const BreakNow& now) {
    BreakInputs in{};
    in.iconic = IsIconic(hwnd) != FALSE;
    in.idleKeysMs = KeysIdleMs();
    in.awayMs = AwayMs();
    WatchForAway(in.awayMs);
    in.idleAnyMs = IdleAnyMs(now, in.idleKeysMs, in.awayMs);
    in.fullscreenHolds =
        waitForFullscreen && in.iconic && BreakDueOrHeld(breakRecord, now) && IsOtherWindowFullscreen();
    in.noticesHeard = CanShowNotices() != FALSE;
    in.fullscreenBoundMs = FullscreenBoundMs(PlanOfSettings());
    return in;
}

void RestoreIfBreakDue(HWND hwnd) {
    const BreakNow now = ReadBreakClocks();
    const BreakDecision d = Decide(breakRecord, now, ReadInputs(hwnd, now));
    switch (d.step) {
    case BreakStep::None: break;
    case BreakStep::Announce: AnnounceBreak(hwnd); break;
    case BreakStep::Start: StartBreakNow(hwnd); break;
    case BreakStep::WaitForTyping: WaitForTypingPause(hwnd); break;
    case BreakStep::WaitForFullscreen: TellBreakWaits(hwnd, now); break;
    case BreakStep::Reschedule: ChooseNextBreak(PlanOfSettings(), now, d.fromTick); break;
    case BreakStep::Retime: RetimeNextBreak(now); break;
    }
}

// The decision first, so that a break chosen anew shows in the caption at once.
void CheckBreakTime(HWND hwnd) {
    RestoreIfBreakDue(hwnd);
    UpdateCountdownCaption();
    AdvanceActivityMinute();
}
