// The activity ring and the two hooks that count into it: key releases and
// button presses, minute by minute.
#include "activity/activity_ring.h"

ActivityRing activityRing{};
HOOKPROC previousKeyboardHook = nullptr;
HOOKPROC previousMouseHook = nullptr;
static const kv::StateReset reset(activityRing, previousKeyboardHook, previousMouseHook);

void ResetActivityRing() {
    for (int16_t& count : activityRing.minuteCounts) count = 0;
    activityRing.minuteCounts[0] = 2;
}

void AdvanceActivityMinute() {
    const uint32_t elapsed = GetTickCount() - activityRing.minuteStartTick;
    if (elapsed <= kMinuteMs) return;
    activityRing.currentMinute = static_cast<int16_t>((activityRing.currentMinute + 1) % kRingMinutes);
    activityRing.minuteCounts[activityRing.currentMinute] = 0;
    activityRing.minuteStartTick = GetTickCount();
}

// A counter stops at its largest value: automation can type faster than a
// 16-bit minute holds, and a wrapped counter would turn negative.
static void CountEvent() {
    int16_t& count = activityRing.minuteCounts[activityRing.currentMinute];
    if (count < INT16_MAX) ++count;
}

static bool KeyReleased(LPARAM lParam) { return (static_cast<DWORD>(lParam) >> 31) != 0; }

// Counting comes before the clock: an event after the minute ran out still
// belongs to the old minute.
LRESULT KEYBOARDFUNC(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && KeyReleased(lParam)) CountEvent();
    AdvanceActivityMinute();
    return DefHookProc(code, wParam, lParam, &previousKeyboardHook);
}

LRESULT MOUSEFUNC(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN)) CountEvent();
    AdvanceActivityMinute();
    return DefHookProc(code, wParam, lParam, &previousMouseHook);
}

int32_t ActivityTotal() {
    int32_t total = 0;
    for (int16_t count : activityRing.minuteCounts) total += count;
    return total;
}

int16_t ActivityMaximum() {
    int16_t maximum = 0;
    for (int16_t count : activityRing.minuteCounts)
        if (count > maximum) maximum = count;
    return maximum;
}

// Minutes without any event are left out.
int16_t ActivityMinimum() {
    int16_t minimum = 30000;
    for (int16_t count : activityRing.minuteCounts)
        if (count > 0 && count < minimum) minimum = count;
    return minimum;
}
