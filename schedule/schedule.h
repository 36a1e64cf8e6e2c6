// The break schedule: the break-time list, the next break and the captions.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct BreakEntry {
    char timeText[10];  // HH:MM:SS, 24-hour
    int16_t seq[12];    // sequence ids 100..111 in playing order
    int16_t seqCount;
};

constexpr int16_t MODE_COUNTDOWN_NOW = 158;
constexpr int16_t MODE_SPECIFIC_TIMES = 160;
constexpr int16_t MODE_ON_THE_HOUR = 162;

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

void ReadTimeFormat();
void ParseClockText(const char* text);
// Replaces a time text by HH:MM:SS of the moment of the day it reads as.
void NormalizeClockText(char* text, int room);
void ComputeNextBreak();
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
// text holds room bytes; it is replaced by its 24-hour form.
void ClockTextTo24Hour(char* text, int room);
