// The main window's handles and layout, and its timers' one way to start.
#include "common/main_handles.h"

HINSTANCE hInst = nullptr;
HWND hwndMain = nullptr;
RECT rcText{}, rcTextFrame{}, rcPicture{}, rcPictureFrame{}, rcStatus{};
int16_t modalOpen = 0;
static const kv::StateReset reset(hInst, hwndMain, rcText, rcTextFrame, rcPicture, rcPictureFrame, rcStatus, modalOpen);

bool StartTimerOrWarn(HWND hwnd, UINT id, UINT period) {
    if (SetTimer(hwnd, id, period, nullptr)) return true;
    MessageBox(hwnd, "Too many clocks or timers!", "Kestravoln", MB_ICONEXCLAMATION);
    return false;
}
