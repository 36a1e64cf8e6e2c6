// The break schedule: the break-time list, the next break and the captions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "resources/settings.h"
#include "schedule/break_decision.h"

constexpr int kSequenceRoom = 12;
// A sequence id is 100 plus the index of its module in the module table.
constexpr int16_t kSequenceBegin = 100, kSequenceEnd = 111;
// What a break plays when it has no sequence of its own.
constexpr int16_t kDefaultSequence[] = {100, 102, 111};

struct BreakEntry {
    char timeText[10];            // HH:MM:SS, 24-hour
    int16_t seq[kSequenceRoom];  // sequence ids in playing order
    int16_t seqCount;
};

// Each mode is the id of the Settings dialog's radio button that chooses it.
constexpr int16_t MODE_COUNTDOWN_NOW = SET_COUNTDOWNNOW;
constexpr int16_t MODE_SPECIFIC_TIMES = SET_SPECIFIC;
constexpr int16_t MODE_ON_THE_HOUR = SET_ONTHEHOUR;

constexpr int kBreakCapacity = 24;

extern BreakEntry breakList[kBreakCapacity];
extern int16_t breakCount;
extern int16_t currentEntry;

extern char nextBreakText[10];
extern char captionText[80];

// Shared scratch: the fields of the time text parsed last.
extern int16_t clockHour;
extern int16_t clockMinute;
extern int16_t clockSecond;
extern char clockSuffix[5];

extern int16_t use24Hour;
extern char morningText[5];
extern char afternoonText[5];

// What the next break is computed from: the mode, the interval of the
// interval modes (taken modulo one day; none is one day), and the entry
// whose sequence an interval break plays.
struct BreakPlan {
    int16_t mode;
    int32_t intervalSeconds;
    int16_t entry;
};
BreakPlan PlanOfSettings();
// Five minutes (and eSec seconds) from now, playing the entry given.
BreakPlan SnoozePlan(int16_t entry);
// The longest a fullscreen window holds a break back: one interval, one
// hour in the fixed-time modes.
uint32_t FullscreenBoundMs(const BreakPlan& plan);

// The coming break as the decisions see it.
extern BreakRecord breakRecord;
// Forgets the clocks and the user as last seen, and the idle mark set: at start-up.
void ResetBreakRecord();
BreakNow ReadBreakClocks();

// Room for the clock text of any three int16_t fields and a suffix.
constexpr int kClockTextRoom = 32;

void ReadTimeFormat();
// HH:MM:SS of three clock fields, followed by " suffix" when one is given.
void FormatClock(char* text, size_t room, int hour, int minute, int second, const char* suffix = nullptr);
// The hour 1..12 that a 24-hour hour shows on a 12-hour clock, and its suffix.
int TwelveHour(int hour);
const char* SuffixOfHour(int hour);
void ParseClockText(const char* text);
// Replaces a time text by HH:MM:SS of the moment of the day it reads as.
void NormalizeClockText(char* text, int room);
void ComputeNextBreak();
void ComputeNextBreak(const BreakPlan& plan);
// The next break as if computed at fromTick, a moment up to now.
void ChooseNextBreak(const BreakPlan& plan, const BreakNow& now, uint32_t fromTick);
// The break stays where it is on the tick clock; the wall clock moved.
void RetimeNextBreak(const BreakNow& now);
// The next break's time as the static caption shows it.
const char* BreakAtText();
void ComputeFirstBreak();
void CheckBreakTime(HWND hwnd);
// Restores the minimized window when the break is due, at a pause in the
// user's typing or in the last second of the break's window.
void RestoreIfBreakDue(HWND hwnd);
// Skip: the break after the coming one becomes the next.
void SkipNextBreak();
// The break now, whatever holds it back (the window restored).
void StartBreakNow(HWND hwnd);
// What the notice said is moot once the window shows.
void WithdrawBreakNotice();
void UpdateCountdownCaption();
// Seconds until the next break; 0 from its time until the next one is chosen.
int32_t SecondsToNextBreak();
// text holds room bytes; it is replaced by its 24-hour form.
void ClockTextTo24Hour(char* text, int room);
