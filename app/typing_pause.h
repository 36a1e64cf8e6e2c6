// A break must not take the user's typing: it waits for a pause in the keys
// before it comes, and the keys that still follow it are held back from the
// player until the user has paused once.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A second without a key anywhere on the desktop.
constexpr DWORD kTypingPauseMs = 1000;

// 1 from a restore until the first pause since: keys other than Escape do
// not reach the main window.
extern int16_t playerKeysHeld;

bool TypingGoesOn();
// Checks again when the pause would be long enough.
void WaitForTypingPause(HWND hwnd);
void HoldPlayerKeys(HWND hwnd);
void ReleasePlayerKeys(HWND hwnd);
void OnTypingTimer(HWND hwnd);
// The message loop's filter: true for a key held back or an accelerator
// taken; the message is then not dispatched.
bool TakeMainLoopMessage(HACCEL accel, MSG* msg);
