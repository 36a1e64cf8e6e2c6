// The main window's own handles, beside those the program shares
// (common/main_handles.h).
#pragma once

#include <cstdint>

#include "common/file_beside_program.h"
#include "common/main_handles.h"
#include "platform/platform.h"

extern HMENU hMenuMain;
extern char helpPath[kPathRoom];
extern HBRUSH hbrControl;  // returned for the player buttons' WM_CTLCOLOR
extern HWND hwndButtons[8];  // entries 1 to 7: the player buttons IDM_TOSTART to IDM_TOEND
extern int16_t iconAnimId;  // the next icon of the start-up animation

struct Placement {
    int x, y, width, height;
};
Placement MainWindowPlacement();
LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Start-up up to the message loop: the main window and the accelerator table
// for the loop, or nullptr when another copy runs.
HWND StartKestravoln(HINSTANCE inst, HINSTANCE prevInst, HACCEL* accel);
