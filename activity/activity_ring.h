// Key releases and button presses of the whole desktop, minute by minute, for
// the last 600 minutes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int kRingMinutes = 600;
constexpr uint32_t kMinuteMs = 60000;

struct ActivityRing {
    int16_t minuteCounts[kRingMinutes];  // slot currentMinute is the minute in progress
    int16_t currentMinute;
    uint32_t minuteStartTick;  // GetTickCount when the minute in progress began
};

extern ActivityRing activityRing;

// What installing the two hooks returned; each callback chains to its own.
extern HOOKPROC previousKeyboardHook;
extern HOOKPROC previousMouseHook;

void ResetActivityRing();
void AdvanceActivityMinute();
LRESULT KEYBOARDFUNC(int code, WPARAM wParam, LPARAM lParam);
LRESULT MOUSEFUNC(int code, WPARAM wParam, LPARAM lParam);
int32_t ActivityTotal();
int16_t ActivityMaximum();
int16_t ActivityMinimum();

// Replaces the report at path only once it has been written whole.
bool WriteActivityReport(const char* path);
