#include "app/typing_pause.h"

#include "app/main_window.h"
#include "schedule/schedule.h"

int16_t playerKeysHeld = 0;
static DWORD heldSinceTick = 0;

bool TypingGoesOn() { return GetUserIdleTime(IDLE_KEYS) < kTypingPauseMs; }

static DWORD KeysQuietSince() { return GetTickCount() - GetUserIdleTime(IDLE_KEYS); }

// At most half a second, so that a break still waiting sees the last second
// of its window.
static void CheckAgainAfterPause(HWND hwnd, DWORD quietSince) {
    const DWORD quiet = GetTickCount() - quietSince;
    DWORD wait = quiet < kTypingPauseMs ? kTypingPauseMs - quiet : 1;
    if (wait > kTypingPauseMs / 2) wait = kTypingPauseMs / 2;
    SetTimer(hwnd, IDT_TYPING, wait, nullptr);
}

void WaitForTypingPause(HWND hwnd) { CheckAgainAfterPause(hwnd, KeysQuietSince()); }

void HoldPlayerKeys(HWND hwnd) {
    playerKeysHeld = 1;
    heldSinceTick = GetTickCount();
    CheckAgainAfterPause(hwnd, heldSinceTick);
}

void ReleasePlayerKeys(HWND hwnd) {
    playerKeysHeld = 0;
    KillTimer(hwnd, IDT_TYPING);
}

// The pause must lie wholly after the restore: the user who paused before
// the break came and goes on typing is still typing into the document.
void OnTypingTimer(HWND hwnd) {
    KillTimer(hwnd, IDT_TYPING);
    if (IsIconic(hwnd)) {
        RestoreIfBreakDue(hwnd);
        return;
    }
    if (!playerKeysHeld) return;
    const DWORD keysQuietSince = KeysQuietSince();
    const DWORD quietSince = GetTickCount() - keysQuietSince < GetTickCount() - heldSinceTick ? keysQuietSince : heldSinceTick;
    if (GetTickCount() - quietSince >= kTypingPauseMs)
        playerKeysHeld = 0;
    else
        CheckAgainAfterPause(hwnd, quietSince);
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

bool TakeMainLoopMessage(HACCEL accel, MSG* msg) {
    if (playerKeysHeld && IsHeldKey(*msg)) return true;
    return TranslateAccelerator(hwndMain, accel, msg) != 0;
}
