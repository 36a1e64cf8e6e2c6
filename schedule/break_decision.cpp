// Decide, the break decisions of one tick, as rules over the record, the clocks
// and the inputs.
#include "schedule/break_decision.h"

namespace {

int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

int64_t SinceDue(const BreakRecord& r, const BreakNow& now) {
    return r.clock == BreakClock::Ticks ? Diff(now.tick, r.dueTick) : now.wallMs - r.dueWallMs;
}

bool Due(int64_t since) { return since >= 0 && since < kDueWindowMs; }

bool Held(const BreakRecord& r) {
    return r.phase == BreakPhase::HeldForTyping || r.phase == BreakPhase::HeldForFullscreen;
}

bool Far(int64_t ms) { return ms >= kClockSetMs || ms <= -kClockSetMs; }

// Time asleep only grows; a count that wavers back is no sleep.
uint32_t Slept(uint32_t nowMs, uint32_t thenMs) {
    const int32_t d = Diff(nowMs, thenMs);
    return d > 0 ? static_cast<uint32_t>(d) : 0;
}

// Returns whether the wall clock was set since the last look. Asleep, the
// wall clock runs on and the ticks do not: that is no setting, but a break
// kept on the ticks then falls at another time of day.
bool SeeClocks(BreakRecord& r, const BreakNow& now) {
    bool set = false;
    if (r.seen) {
        const int64_t moved = (now.wallMs - r.seenWallMs) - Diff(now.tick, r.seenTick);
        const int64_t slept = Slept(now.suspendedMs, r.seenSuspendedMs);
        set = Far(moved - slept);
        if (r.clock == BreakClock::Ticks && (Far(moved) || now.zone != r.seenZone)) r.retime = true;
    } else {
        r.inputTick = now.tick;
        r.suspendedAtInput = now.suspendedMs;
        r.away = false;
    }
    r.seen = true;
    r.seenTick = now.tick;
    r.seenWallMs = now.wallMs;
    r.seenZone = now.zone;
    r.seenSuspendedMs = now.suspendedMs;
    return set;
}

// Returns whether the user comes back from a time away that counts as a
// break, with the moment of the first input after it. Time asleep counts as
// time away.
bool SeeUser(BreakRecord& r, const BreakNow& now, const BreakInputs& in, uint32_t* backTick) {
    const uint32_t sinceInput = now.tick - r.inputTick;
    const uint32_t slept = Slept(now.suspendedMs, r.suspendedAtInput);
    if (in.idleAnyMs < sinceInput) {
        const uint32_t input = now.tick - in.idleAnyMs;
        const uint32_t gap = input - r.inputTick + slept;
        const bool back = r.away || (in.awayMs > 0 && gap >= in.awayMs);
        r.inputTick = input;
        r.suspendedAtInput = now.suspendedMs;
        r.away = false;
        *backTick = input;
        return back;
    }
    if (in.awayMs > 0 && sinceInput + slept >= in.awayMs) r.away = true;
    return false;
}

BreakDecision Step(BreakStep step) { return {step, 0}; }

BreakDecision Reschedule(uint32_t fromTick) { return {BreakStep::Reschedule, fromTick}; }

// Nothing to decide; a time of day that moved is said again.
BreakDecision Quiet(BreakRecord& r) {
    if (!r.retime) return Step(BreakStep::None);
    r.retime = false;
    return Step(BreakStep::Retime);
}

BreakDecision Hold(BreakRecord& r, BreakPhase phase, uint32_t untilTick, BreakStep step) {
    r.phase = phase;
    r.heldUntilTick = untilTick;
    return Step(step);
}

// A break held back comes when what holds it ends, and at the latest by its
// bound, on whichever tick comes first after that: the hold for typing ends
// with the last second of the break's window, the one for a fullscreen
// window after fullscreenBoundMs.
BreakDecision GoOnHolding(BreakRecord& r, const BreakNow& now, const BreakInputs& in) {
    const bool over = Diff(now.tick, r.heldUntilTick) >= 0;
    if (r.phase == BreakPhase::HeldForTyping)
        return over || in.idleKeysMs >= kTypingPauseMs ? Step(BreakStep::Start) : Step(BreakStep::WaitForTyping);
    if (r.away) return Reschedule(now.tick);
    return over || !in.fullscreenHolds ? Step(BreakStep::Start) : Step(BreakStep::None);
}

}  // namespace

BreakRecord FreshBreakRecord() { return BreakRecord{}; }

// Choosing reads the clocks: a setting of them before is no news afterwards.
void ChooseBreak(BreakRecord& r, const BreakNow& now, BreakClock clock, uint32_t dueTick, int64_t dueWallMs,
                 int32_t zoneAtBreak) {
    SeeClocks(r, now);
    r.clock = clock;
    r.dueTick = dueTick;
    r.dueWallMs = dueWallMs;
    r.zoneAtBreak = zoneAtBreak;
    r.phase = BreakPhase::Waiting;
    r.heldUntilTick = 0;
    r.retime = false;
}

BreakDecision Decide(BreakRecord& r, const BreakNow& now, const BreakInputs& in) {
    const bool wallSet = SeeClocks(r, now);
    uint32_t backTick = 0;
    const bool back = SeeUser(r, now, in, &backTick);
    const int64_t since = SinceDue(r, now);
    // The wall clock set, or a new time zone: a listed time follows the new
    // local time, unless the break is due or held already.
    if (r.clock == BreakClock::Wall && (wallSet || now.zoneAtBreak != r.zoneAtBreak) && !Due(since) && !Held(r))
        return Reschedule(now.tick);
    if (!in.iconic) return Quiet(r);
    // Back from a time away: the interval starts at the first input.
    if (back && r.clock == BreakClock::Ticks) return Reschedule(backTick);
    if (Held(r)) return GoOnHolding(r, now, in);
    if (since < 0) {
        if (since < -kNoticeLeadMs || r.phase != BreakPhase::Waiting || r.away) return Quiet(r);
        r.phase = BreakPhase::Announced;
        return Step(BreakStep::Announce);
    }
    // Missed by more than its window (the program stopped, the machine
    // asleep, the clock set over it): never the same time tomorrow. An
    // interval counts it as time away; the fixed times go on to the next.
    if (!Due(since)) {
        if (r.clock == BreakClock::Wall) return Reschedule(now.tick - kDueWindowMs);
        r.away = true;
        return Reschedule(now.tick);
    }
    if (r.away) return Reschedule(now.tick);  // nobody is there to see it
    if (in.fullscreenHolds && in.noticesHeard)
        return Hold(r, BreakPhase::HeldForFullscreen, now.tick + in.fullscreenBoundMs, BreakStep::WaitForFullscreen);
    const int64_t lastSecond = kDueWindowMs - 1000;
    if (in.idleKeysMs < kTypingPauseMs && since < lastSecond)
        return Hold(r, BreakPhase::HeldForTyping, now.tick + static_cast<uint32_t>(lastSecond - since),
                    BreakStep::WaitForTyping);
    return Step(BreakStep::Start);
}

bool LookForAway(const BreakRecord& r, const BreakNow& now, uint32_t awayMs, uint32_t sinceLookMs) {
    if (r.away) return sinceLookMs >= kAwayLookMs;
    if (awayMs == 0) return false;
    const uint64_t quiet = static_cast<uint64_t>(now.tick - r.inputTick) + Slept(now.suspendedMs, r.suspendedAtInput);
    return sinceLookMs >= kPresentLookMs || quiet >= awayMs;
}

bool BreakDueOrHeld(const BreakRecord& r, const BreakNow& now) { return Held(r) || Due(SinceDue(r, now)); }

int64_t MsToBreak(const BreakRecord& r, const BreakNow& now) { return -SinceDue(r, now); }

int64_t BreakWallMs(const BreakRecord& r, const BreakNow& now) {
    return r.clock == BreakClock::Ticks ? now.wallMs + Diff(r.dueTick, now.tick) : r.dueWallMs;
}
