// Program-wide handles of the main window.
#pragma once

#include <cstdint>

#include "app/file_beside_program.h"
#include "platform/platform.h"

extern HINSTANCE hInst;
extern HWND hwndMain;
extern HMENU hMenuMain;
extern char helpPath[kPathRoom];
extern HBRUSH hbrControl;  // returned for the player buttons' WM_CTLCOLOR
extern HWND hwndButtons[8];  // entries 1 to 7: the player buttons 101 to 107
// The client layout, computed once when the window is created.
extern RECT rcText, rcTextFrame, rcPicture, rcPictureFrame, rcStatus;
extern int16_t iconAnimId;  // the next icon of the start-up animation

constexpr UINT IDT_PLAYER = 1;
constexpr UINT IDT_ICONANIM = 3;
constexpr UINT IDT_TYPING = 4;  // a break or the player's keys wait for a pause in the typing

struct Placement {
    int x, y, width, height;
};
Placement MainWindowPlacement();
// SetTimer, or a box that says no timer is left; false then.
bool StartTimerOrWarn(HWND hwnd, UINT id, UINT period);
LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Start-up up to the message loop: the main window and the accelerator table
// for the loop, or nullptr when another copy runs.
HWND StartKestravoln(HINSTANCE inst, HINSTANCE prevInst, HACCEL* accel);
