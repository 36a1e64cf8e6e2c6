#include "app/status_item.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "app/not_saved.h"
#include "settings/settings_file.h"

HMENU hMenuStatus = nullptr;

void CreateStatusItem(HWND hwnd) {
    hMenuStatus = GetSubMenu(LoadMenu(hInst, "KestravolnStatusMenu"), 0);
    ShowStatusItem(hwnd);
}

void ShowStatusItem(HWND hwnd) {
    CheckMenuItem(hMenuStatus, IDM_WAITFULLSCREEN, waitForFullscreen ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(hMenuStatus, IDM_AWAYBREAK, awayMinutes > 0 ? MF_CHECKED : MF_UNCHECKED);
    // The tooltip's body is the caption: the next break, or the countdown to it.
    STATUSITEM item{hwnd, LoadIcon(hInst, MAKEINTRESOURCE(250)), "Kestravoln", "Kestravoln",
                    hMenuStatus, IDM_OPENORMINIMIZE, {IDM_WAITFULLSCREEN, IDM_AWAYBREAK}};
    SetStatusItem(&item);
}

void ToggleFullscreenWait(HWND hwnd) {
    waitForFullscreen = waitForFullscreen ? 0 : 1;
    if (!WriteIntSetting("WaitForFullscreen", waitForFullscreen)) TellSettingsNotSaved(hwnd);
    ShowStatusItem(hwnd);
}

// Off keeps the minutes in mind, so that on gives them back.
static int16_t awayMinutesWhenOn = kAwayMinutesDefault;

void ToggleAwayBreak(HWND hwnd) {
    if (awayMinutes > 0) {
        awayMinutesWhenOn = awayMinutes;
        awayMinutes = 0;
    } else {
        awayMinutes = awayMinutesWhenOn;
    }
    if (!WriteIntSetting("AwayMinutes", awayMinutes)) TellSettingsNotSaved(hwnd);
    ShowStatusItem(hwnd);
}

void OpenOrMinimize(HWND hwnd) { SendMessage(hwnd, WM_SYSCOMMAND, IsIconic(hwnd) ? SC_RESTORE : SC_MINIMIZE, 0); }
