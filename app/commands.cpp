// The main window's commands: the menu items, accelerators, player buttons and
// keys, and the dialogs they open.
#include "app/commands.h"

#include "activity/activity_dialog.h"
#include "app/main_window.h"
#include "app/status_item.h"
#include "exercises/player.h"
#include "exercises/user_modules.h"
#include "schedule/schedule.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "ui/minor_dialogs.h"

// DialogBox returns only once the dialog has closed, so modalOpen covers its whole life and the
// procedure instance is freed after its last use.
static void RunDialog(HWND hwnd, const char* name, DLGPROC proc) {
    modalOpen = 1;
    DLGPROC instance = MakeProcInstance(proc, hInst);
    DialogBox(hInst, name, hwnd, instance);
    FreeProcInstance(instance);
    modalOpen = 0;
}

static void ChooseIconText(WPARAM id) {
    // The menu id itself is the stored value, so the old item must be unchecked before IconText is
    // overwritten. A failed write is reported, but the choice still holds for this run.
    CheckMenuItem(hMenuMain, static_cast<UINT>(IconText), MF_UNCHECKED);
    IconText = static_cast<int16_t>(id);
    CheckMenuItem(hMenuMain, static_cast<UINT>(IconText), MF_CHECKED);
    if (!WriteIntSetting("IconText", IconText)) TellSettingsNotSaved(hwndMain);
    ComputeNextBreak();
}

// Reset and Cancel: the player back before the first exercise, the next
// break computed, and for a full Cancel the window minimized to wait.
static void ResetOrCancel(HWND hwnd, WPARAM id, LPARAM lParam) {
    ResetPlayer();
    ComputeNextBreak();
    // The minimize sent here re-enters this function through OnMinimize with kMinimizeMarker,
    // which skips this block and so ends the recursion. Without a timer the function returns
    // before forcing a tick.
    if (id == IDM_CANCEL && lParam != kMinimizeMarker) {
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        KillTimer(hwnd, IDT_PLAYER);
        if (!StartTimerOrWarn(hwnd, IDT_PLAYER, 5000)) return;
    }
    player.forcedTick = 1;
    SendMessage(hwnd, WM_TIMER, IDT_PLAYER, 0);
}

// The break again in five minutes (and eSec seconds), playing the same
// entry; the break after it follows the settings.
static void Snooze(HWND hwnd) {
    const int16_t snoozed = currentEntry;
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ComputeNextBreak(SnoozePlan(snoozed));
}

bool OnCommand(HWND hwnd, WPARAM id, LPARAM lParam) {
    switch (id) {
    case IDM_SETTINGS:
    case IDM_SYSSETTINGS:
        RunDialog(hwnd, "Settings", SETTINGS);
        SetWindowText(hwnd, captionText);
        return true;
    case IDM_ABOUT: RunDialog(hwnd, "About", ABOUTDLGPROC); return true;
    case IDM_ERGONOMICS: RunDialog(hwnd, "Posture", POSTUREDLGPROC); return true;
    case IDM_ACTIVITY: RunDialog(hwnd, "KeyboardSense", KEYBOARDDLGPROC); return true;
    case IDM_HELP: WinHelp(hwnd, helpPath, HELP_INDEX, 0); return true;
    case IDM_EXIT: SendMessage(hwnd, WM_DESTROY, 0, 0); return true;
    case IDM_ICONTEXT_STATIC:
    case IDM_ICONTEXT_COUNTDOWN: ChooseIconText(id); return true;
    case IDM_RESET:
    case IDM_CANCEL: ResetOrCancel(hwnd, id, lParam); return true;
    case IDM_SNOOZE: Snooze(hwnd); return true;
    case IDM_OPENORMINIMIZE: OpenOrMinimize(hwnd); return true;
    case IDM_WAITFULLSCREEN: ToggleFullscreenWait(hwnd); return true;
    case IDM_AWAYBREAK: ToggleAwayBreak(hwnd); return true;
    case IDM_SKIP: SkipNextBreak(); return true;
    case IDM_STARTNOW: StartBreakNow(hwnd); return true;
    case IDM_MODULEPROBLEM: TellModuleProblems(hwnd); return true;
    case IDM_TOSTART:
    case IDM_PREVEXERCISE:
    case IDM_STEPBACK:
    case IDM_PAUSE:
    case IDM_STEPFORWARD:
    case IDM_NEXTEXERCISE:
    case IDM_TOEND: PlayerCommand(hwnd, static_cast<int16_t>(id)); return true;
    default: return false;
    }
}

static WPARAM CommandOfKey(WPARAM vk) {
    switch (vk) {
    case VK_ESCAPE: return IDM_CANCEL;
    case VK_END: return IDM_TOEND;
    case VK_HOME: return IDM_TOSTART;
    case VK_LEFT: return IDM_STEPBACK;
    case VK_UP: return IDM_NEXTEXERCISE;
    case VK_DOWN: return IDM_PREVEXERCISE;
    // Any key not listed steps forward, not just the right arrow.
    default: return IDM_STEPFORWARD;
    }
}

// The lParam of 0 makes Escape a full Cancel, which minimizes the window.
void OnKeyDown(HWND hwnd, WPARAM vk) { SendMessage(hwnd, WM_COMMAND, CommandOfKey(vk), 0); }
