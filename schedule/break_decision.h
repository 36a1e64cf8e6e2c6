// What a tick does about the coming break: due, held for typing or for a
// fullscreen window, announced, let go because nobody is there, chosen again
// after the clock was set. A pure function of a small record, the clocks and
// what the user and the desktop are doing, so every rule is tested alone.
#pragma once

#include <cstdint>

constexpr int32_t kDueWindowMs = 45000;      // a break is due for 45 s from its time
constexpr int32_t kNoticeLeadMs = 30000;     // the notice comes 30 s before it
constexpr uint32_t kTypingPauseMs = 1000;    // a second without a key is a pause
// A wall clock that moves this much against the ticks has been set.
constexpr int32_t kClockSetMs = 1000;
// How often every input, pointer motion too, is asked for: while the user
// is away, and while present.
constexpr uint32_t kAwayLookMs = 20000;
constexpr uint32_t kPresentLookMs = 60000;

// The clocks, read once for a tick.
struct BreakNow {
    uint32_t tick;         // GetTickCount
    int64_t wallMs;        // GetWallClockMs
    int32_t zone;          // the local zone's offset from UTC now, seconds
    int32_t zoneAtBreak;   // its offset at the break's moment, as the zone reads now
    uint32_t suspendedMs;  // GetSuspendedTime
};

// The user and the desktop.
struct BreakInputs {
    bool iconic;             // the window waits minimized
    uint32_t idleKeysMs;     // since the last key
    uint32_t idleAnyMs;      // since the last key, click or pointer motion
    uint32_t awayMs;         // the time away that counts as a break; 0: none does
    bool fullscreenHolds;    // another program is fullscreen and the user wants breaks to wait
    bool noticesHeard;       // a notice can tell the user that a break waits
    uint32_t fullscreenBoundMs;  // the longest such a wait
};

// The interval modes keep the break on the tick clock, so that setting the
// wall clock moves it not at all; the fixed-time modes keep it on the wall
// clock, as the local time it was chosen for.
enum class BreakClock : uint8_t { Ticks, Wall };
enum class BreakPhase : uint8_t { Waiting, Announced, HeldForTyping, HeldForFullscreen };

struct BreakRecord {
    BreakClock clock;
    uint32_t dueTick;     // on the tick clock
    int64_t dueWallMs;    // on the wall clock
    int32_t zoneAtBreak;  // the zone's offset at dueWallMs when it was chosen
    BreakPhase phase;
    uint32_t heldUntilTick;  // a held break comes by then at the latest
    bool retime;          // the wall clock moved: the break's time of day is out of date
    // The clocks at the last look; false until the first.
    bool seen;
    uint32_t seenTick;
    int64_t seenWallMs;
    int32_t seenZone;
    uint32_t seenSuspendedMs;
    // The latest input known, the suspended time then, and whether the user
    // has been away long enough since (or a break was missed) to count as one.
    uint32_t inputTick;
    uint32_t suspendedAtInput;
    bool away;
};

enum class BreakStep : uint8_t {
    None,
    Announce,           // the break comes within 30 s: tell the user
    Start,              // restore the window: the break begins
    WaitForTyping,      // the user types: look again at a pause
    WaitForFullscreen,  // tell the user that the break waits for a fullscreen window
    Reschedule,         // choose the next break as if chosen at fromTick
    Retime,             // the break stays; say its time of day anew
};

struct BreakDecision {
    BreakStep step;
    uint32_t fromTick;  // Reschedule: the moment to choose from, on the tick clock
};

// A record that takes the clocks and the user as it finds them next.
BreakRecord FreshBreakRecord();
// The break chosen now: due at dueTick, or at dueWallMs on the wall clock.
void ChooseBreak(BreakRecord& r, const BreakNow& now, BreakClock clock, uint32_t dueTick, int64_t dueWallMs,
                 int32_t zoneAtBreak);
BreakDecision Decide(BreakRecord& r, const BreakNow& now, const BreakInputs& in);
// Whether to ask for every input now (pointer motion costs a round trip to
// the display; keys are seen anyway): before the user is taken for away,
// now and then while present, and more often while away, for a return by the
// pointer alone. sinceLookMs: since the last such look, UINT32_MAX for none.
bool LookForAway(const BreakRecord& r, const BreakNow& now, uint32_t awayMs, uint32_t sinceLookMs);
// Whether the break is due or held: only then does a fullscreen window matter.
bool BreakDueOrHeld(const BreakRecord& r, const BreakNow& now);
// Milliseconds from now to the break; 0 or less once it is due.
int64_t MsToBreak(const BreakRecord& r, const BreakNow& now);
// The break's moment on the wall clock, whichever clock it is kept on.
int64_t BreakWallMs(const BreakRecord& r, const BreakNow& now);
