// Waiting for a pause in the typing before a break, and holding the player's
// keys and clicks until the user pauses.
#include "schedule/typing_pause.h"

#include <algorithm>

#include "common/main_handles.h"
#include "schedule/schedule.h"

int16_t playerInputHeld = 0;
static DWORD heldSinceTick = 0;
static DWORD lastHeldClickTick = 0;
static const kv::StateReset reset(playerInputHeld, heldSinceTick, lastHeldClickTick);

DWORD KeysIdleMs() { return GetUserIdleTime(IDLE_KEYS); }

// At most half a second, so that a held break looks at its bound in time.
static void CheckAgainAfterPause(HWND hwnd, DWORD quiet) {
    DWORD wait = quiet < kTypingPauseMs ? kTypingPauseMs - quiet : 1;
    if (wait > kTypingPauseMs / 2) wait = kTypingPauseMs / 2;
    SetTimer(hwnd, IDT_TYPING, wait, nullptr);
}

void WaitForTypingPause(HWND hwnd) { CheckAgainAfterPause(hwnd, KeysIdleMs()); }

// The pause must lie wholly after the restore: the user who paused before
// the break came and goes on typing is still typing into the document, and
// a click meant for the document may land on the window as it appears.
static DWORD QuietMs() {
    const DWORD now = GetTickCount();
    return std::min({now - heldSinceTick, now - lastHeldClickTick, KeysIdleMs()});
}

void HoldPlayerInput(HWND hwnd) {
    playerInputHeld = 1;
    heldSinceTick = lastHeldClickTick = GetTickCount();
    CheckAgainAfterPause(hwnd, 0);
}

void ReleasePlayerInput(HWND hwnd) {
    playerInputHeld = 0;
    KillTimer(hwnd, IDT_TYPING);
}

void OnTypingTimer(HWND hwnd) {
    KillTimer(hwnd, IDT_TYPING);
    if (IsIconic(hwnd)) {
        RestoreIfBreakDue(hwnd);
        return;
    }
    if (!playerInputHeld) return;
    const DWORD quiet = QuietMs();
    if (quiet >= kTypingPauseMs)
        playerInputHeld = 0;
    else
        CheckAgainAfterPause(hwnd, quiet);
}

static bool IsHeldKey(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: break;
    default: return false;
    }
    if (msg.wParam == VK_ESCAPE) return false;  // also the character of Escape
    return msg.hwnd == hwndMain || GetParent(msg.hwnd) == hwndMain;
}

// The player's buttons are the main window's only children.
static bool IsHeldClick(const MSG& msg) {
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return GetParent(msg.hwnd) == hwndMain;
    default: return false;
    }
}

bool TakeMainLoopMessage(HACCEL accel, MSG* msg) {
    if (playerInputHeld && IsHeldKey(*msg)) return true;
    if (playerInputHeld && IsHeldClick(*msg)) {
        lastHeldClickTick = GetTickCount();
        return true;
    }
    return TranslateAccelerator(hwndMain, accel, msg) != 0;
}
