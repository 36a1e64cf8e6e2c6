// A break must not take the user's typing: it waits for a pause in the keys
// before it comes, and the keys and clicks that still follow it are held back
// from the player until the user has paused once.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// 1 from a restore until the first second since without a key or a click on
// the player's buttons: keys other than Escape do not reach the main window,
// nor clicks its buttons.
extern int16_t playerInputHeld;

// Milliseconds since the user's last key anywhere on the desktop.
DWORD KeysIdleMs();
// Looks at the due break again when the pause would be long enough.
void WaitForTypingPause(HWND hwnd);
void HoldPlayerInput(HWND hwnd);
void ReleasePlayerInput(HWND hwnd);
void OnTypingTimer(HWND hwnd);
// The message loop's filter: true for a key or click held back or an
// accelerator taken; the message is then not dispatched.
bool TakeMainLoopMessage(HACCEL accel, MSG* msg);
