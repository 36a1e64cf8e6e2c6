// The program's item in the desktop's status area: its menu, its checks and its
// tooltip.
#include "app/status_item.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"

HMENU hMenuStatus = nullptr;
char statusTooltip[kStatusTooltipRoom] = "";
static const kv::StateReset reset(hMenuStatus, statusTooltip);

void CreateStatusItem(HWND hwnd) {
    hMenuStatus = GetSubMenu(LoadMenu(hInst, "KestravolnStatusMenu"), 0);
    ComposeStatusTooltip(statusTooltip, IsIconic(hwnd) ? SecondsToNextBreak() : 0);
    ShowStatusItem(hwnd);
}

void ShowStatusItem(HWND hwnd) {
    CheckMenuItem(hMenuStatus, IDM_WAITFULLSCREEN, waitForFullscreen ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(hMenuStatus, IDM_AWAYBREAK, awayMinutes > 0 ? MF_CHECKED : MF_UNCHECKED);
    STATUSITEM item{hwnd,
                    {LoadIcon(hInst, "TRAY16"), LoadIcon(hInst, "TRAY22"), LoadIcon(hInst, "TRAY24"),
                     LoadIcon(hInst, "TRAY32"), LoadIcon(hInst, "TRAY48")},
                    "Kestravoln",
                    "Kestravoln",
                    statusTooltip,
                    hMenuStatus,
                    IDM_OPENORMINIMIZE,
                    {IDM_WAITFULLSCREEN, IDM_AWAYBREAK}};
    SetStatusItem(&item);
}

// The countdown caption changes every second; the tooltip, which hosts are
// told of each time, says the same to the minute.
void ComposeStatusTooltip(char (&text)[kStatusTooltipRoom], int32_t secondsLeft) {
    if (secondsLeft <= 0) {
        lstrcpy(text, "Break now");
        return;
    }
    ParseClockText(nextBreakText);
    char at[kClockTextRoom];
    if (use24Hour)
        wsprintf(at, "%02d:%02d", clockHour, clockMinute);
    else
        wsprintf(at, "%d:%02d %s", TwelveHour(clockHour), clockMinute, SuffixOfHour(clockHour));
    const int32_t minutes = (secondsLeft + 59) / 60;
    char in[kClockTextRoom];
    if (minutes < 60)
        wsprintf(in, "%d min", minutes);
    else if (minutes % 60 == 0)
        wsprintf(in, "%d h", minutes / 60);
    else
        wsprintf(in, "%d h %d min", minutes / 60, minutes % 60);
    wsprintf(text, "Next break at %s (in %s)", at, in);
}

void UpdateStatusTooltip(HWND hwnd) {
    char text[kStatusTooltipRoom];
    ComposeStatusTooltip(text, IsIconic(hwnd) ? SecondsToNextBreak() : 0);
    if (lstrcmp(text, statusTooltip) == 0) return;
    lstrcpy(statusTooltip, text);
    ShowStatusItem(hwnd);
}

void ToggleFullscreenWait(HWND hwnd) {
    waitForFullscreen = waitForFullscreen ? 0 : 1;
    if (!WriteIntSetting("WaitForFullscreen", waitForFullscreen)) TellSettingsNotSaved(hwnd);
    ShowStatusItem(hwnd);
}

// Off keeps the minutes in mind, so that on gives them back.
static int16_t awayMinutesWhenOn = kAwayMinutesDefault;
static const kv::StateReset resetAway(awayMinutesWhenOn);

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
