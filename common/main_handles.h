// The main window's handles, client layout and timers, which every window of
// the program uses.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern HINSTANCE hInst;
extern HWND hwndMain;
// The client layout, computed once when the window is created.
extern RECT rcText, rcTextFrame, rcPicture, rcPictureFrame, rcStatus;
// 1 while a dialog opened by a command is open: the player stands still.
extern int16_t modalOpen;

constexpr UINT IDT_PLAYER = 1;
constexpr UINT IDT_ICONANIM = 3;
constexpr UINT IDT_TYPING = 4;  // a break or the player's keys wait for a pause in the typing

// SetTimer, or a box that says no timer is left; false then.
bool StartTimerOrWarn(HWND hwnd, UINT id, UINT period);
