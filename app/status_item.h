// The program's item in the desktop's status area.
#pragma once

#include "platform/platform.h"

extern HMENU hMenuStatus;

// Loads the item's menu and shows the item, once at start.
void CreateStatusItem(HWND hwnd);
// Brings the item's menu up to date.
void ShowStatusItem(HWND hwnd);
void ToggleFullscreenWait(HWND hwnd);
void ToggleAwayBreak(HWND hwnd);
void OpenOrMinimize(HWND hwnd);
