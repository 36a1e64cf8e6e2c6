// The program's item in the desktop's status area.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern HMENU hMenuStatus;

// "Next break at 12:59 pm (in 23 h 59 min)" and the longest suffix fit.
constexpr int kStatusTooltipRoom = 64;
extern char statusTooltip[kStatusTooltipRoom];

// Loads the item's menu and shows the item, once at start.
void CreateStatusItem(HWND hwnd);
// Brings the item's menu up to date.
void ShowStatusItem(HWND hwnd);
// The tooltip's text: when the next break comes, to the minute, or "Break
// now" from its time on (secondsLeft 0).
void ComposeStatusTooltip(char (&text)[kStatusTooltipRoom], int32_t secondsLeft);
// Shows the tooltip's text anew when it has changed.
void UpdateStatusTooltip(HWND hwnd);
void ToggleFullscreenWait(HWND hwnd);
void ToggleAwayBreak(HWND hwnd);
void OpenOrMinimize(HWND hwnd);
