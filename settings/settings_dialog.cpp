// SETTINGS, the Settings dialog: the schedule's working copy, the break-time
// list, the sets and the start-up choices.
#include "settings/settings_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "common/main_handles.h"
#include "common/not_saved.h"
#include "common/text_fields.h"
#include "exercises/configure_dialog.h"
#include "exercises/modules.h"
#include "resources/command_ids.h"
#include "resources/settings.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "ui/combo_lists.h"
#include "ui/draw3d.h"

int16_t dlgMode = MODE_COUNTDOWN_NOW;
BreakEntry dlgList[kBreakCapacity];
int16_t dlgCount = 0;
int16_t dlgEntry = 0;
static RECT sequencePanel, startupPanel, timePanel;
static const kv::StateReset reset(dlgMode, dlgList, dlgCount, dlgEntry, sequencePanel, startupPanel, timePanel);

// Add refuses at this length, though a loaded list may hold kBreakCapacity, 24. A new entry's slot
// is therefore at most 22 and lies inside dlgList.
constexpr int16_t kMostTimes = 23;
constexpr int16_t kFallbackSet = 105;  // a break with no set ticked still stretches the shoulders

// With the 24-hour clock times are shown as stored, with no suffix.
static void ShownTimeText(const char* timeText, char* text, size_t room) {
    // This overwrites the shared clock fields, so a caller that still needs them must set them
    // again. With am and pm as suffixes, 13:05:00 is shown as 01:05:00 pm.
    ParseClockText(timeText);
    if (use24Hour)
        FormatClock(text, room, clockHour, clockMinute, clockSecond);
    else
        FormatClock(text, room, TwelveHour(clockHour), clockMinute, clockSecond, SuffixOfHour(clockHour));
}

// A 24-hour text has no suffix and must not meet the 12-hour rule.
static void ShownTextTo24Hour(char* text, int room) {
    if (!use24Hour) {
        ClockTextTo24Hour(text, room);
        return;
    }
    ParseClockText(text);
    FormatClock(text, static_cast<size_t>(room), clockHour, clockMinute, clockSecond);
}

// The text of a new time from the clock fields, in the time list's form.
static void NewTimeText(char* text, size_t room) {
    FormatClock(text, room, clockHour, clockMinute, 0, use24Hour ? nullptr : clockSuffix);
}

// Sorting and refilling together keep item i of the time list equal to dlgList[i]. Entries may
// move, so a caller that follows one must find its index again. The old selections are lost and
// the clock fields are overwritten.
static void FillScheduleLists(HWND dlg) {
    std::stable_sort(dlgList, dlgList + dlgCount,
                     [](const BreakEntry& a, const BreakEntry& b) { return lstrcmp(a.timeText, b.timeText) < 0; });
    ResetCombo(dlg, SET_TIMELIST);
    for (int16_t i = 0; i < dlgCount; ++i) {
        char text[32];
        ShownTimeText(dlgList[i].timeText, text, sizeof text);
        AddComboText(dlg, SET_TIMELIST, text);
    }
    if (!use24Hour) {
        ResetCombo(dlg, SET_AMPM);
        AddComboText(dlg, SET_AMPM, morningText);
        AddComboText(dlg, SET_AMPM, afternoonText);
    }
    // With the 24-hour clock midnight's hour is a time of day like any other.
    const int lowest = dlgMode == MODE_SPECIFIC_TIMES && !use24Hour ? 1 : 0;
    // Hours run 1 to 12 for a time with a suffix, 0 to 12 for an interval on the 12-hour clock,
    // and 0 to 23 on the 24-hour clock. An interval of 15 hours thus has no item on the 12-hour
    // clock and stays unselected.
    AddNumbers(dlg, SET_HOURS, lowest, use24Hour ? 23 : 12);
    AddNumbers(dlg, SET_MINUTES, 0, 59);
}

static void SelectTimeFields(HWND dlg) {
    SelectNumber(dlg, SET_HOURS, clockHour);
    SelectNumber(dlg, SET_MINUTES, clockMinute);
    SelectComboItem(dlg, SET_AMPM, dlgMode == MODE_SPECIFIC_TIMES ? FindComboText(dlg, SET_AMPM, clockSuffix) : 0);
}

// A list without a selection leaves its field as it was, so that an hour the
// list cannot show is kept rather than read as 0.
static void ReadTimeFields(HWND dlg) {
    char text[8];
    if (SelectedComboText(dlg, SET_HOURS, text)) clockHour = DecimalValue(text);
    if (SelectedComboText(dlg, SET_MINUTES, text)) clockMinute = DecimalValue(text);
    if (use24Hour)
        clockSuffix[0] = '\0';
    else if (SelectedComboText(dlg, SET_AMPM, text))
        wsprintf(clockSuffix, "%s", text);
}

static void EnableScheduleControls(HWND dlg) {
    const bool specific = dlgMode == MODE_SPECIFIC_TIMES;
    for (int id : {SET_TIMELIST, SET_ADD, SET_CHANGE, SET_DELETE}) EnableWindow(GetDlgItem(dlg, id), specific);
    EnableWindow(GetDlgItem(dlg, SET_AMPM), specific && !use24Hour);
    EnableWindow(GetDlgItem(dlg, SET_MINUTES), dlgMode != MODE_ON_THE_HOUR);
}

static void ShowSequenceChecks(HWND dlg) {
    for (int id = SET_FIRSTSET; id <= SET_LASTSET; ++id) CheckDlgButton(dlg, id, BST_UNCHECKED);
    if (dlgEntry < 0 || dlgEntry >= kBreakCapacity) return;
    const BreakEntry& entry = dlgList[dlgEntry];
    const int count = std::min<int>(entry.seqCount, kSequenceRoom);
    // Place 0 holds the begin id and is skipped. The check boxes use the sequence ids as control
    // ids; an id outside their range is passed over.
    for (int i = 1; i < count; ++i)
        if (entry.seq[i] >= SET_FIRSTSET && entry.seq[i] <= SET_LASTSET) CheckDlgButton(dlg, entry.seq[i], BST_CHECKED);
}

static void StoreSequenceChecks(HWND dlg) {
    // The bound is the array, not dlgCount, since AddTime stores into the slot just past the list.
    if (dlgEntry < 0 || dlgEntry >= kBreakCapacity) return;
    BreakEntry& entry = dlgList[dlgEntry];
    entry.seqCount = 0;
    // The begin and end ids take two of the 12 places in seq, so the set ids may span at most ten;
    // one more would write past the array.
    entry.seq[entry.seqCount++] = kSequenceBegin;
    for (int16_t id = SET_FIRSTSET; id <= SET_LASTSET; ++id)
        if (IsDlgButtonChecked(dlg, id)) entry.seq[entry.seqCount++] = id;
    // With no box ticked the entry becomes 100, 105, 111.
    if (entry.seqCount == 1) entry.seq[entry.seqCount++] = kFallbackSet;
    entry.seq[entry.seqCount++] = kSequenceEnd;
}

static void SetMinutesText(HWND dlg, int id, int seconds) {
    char text[24];
    wsprintf(text, "%02d:%02d min.", seconds / 60, seconds % 60);
    SetDlgItemText(dlg, id, text);
}

static void ShowRunningTimes(HWND dlg) {
    // Set k's running time is the text SET_FIRSTTIME + k - 1.
    for (int16_t k = 1; k <= SET_LASTSET - SET_FIRSTSET + 1; ++k)
        SetMinutesText(dlg, SET_FIRSTTIME + k - 1, ModuleRunningTime(k));
}

// The sum comes from the boxes, not the entry, so the boxes must already show the entry the total
// is meant for. Set id 105 is module 5.
static void ShowSelectedTotal(HWND dlg) {
    int total = 0;
    for (int id = SET_FIRSTSET; id <= SET_LASTSET; ++id)
        if (IsDlgButtonChecked(dlg, id)) total += ModuleRunningTime(static_cast<int16_t>(id - kSequenceBegin));
    SetMinutesText(dlg, SET_TOTAL, total);
}

// Reading the list's text rather than dlgList leaves the clock fields in shown form, which the
// hour and suffix lists can find.
static void ParseTimeItem(HWND dlg, LRESULT item) {
    char text[32];
    ComboItemText(dlg, SET_TIMELIST, item, text);
    ParseClockText(text);
}

static void SelectTimeItem(HWND dlg) {
    SelectComboItem(dlg, SET_TIMELIST, dlgEntry);
    ParseTimeItem(dlg, dlgEntry);
    SelectTimeFields(dlg);
}

static void ShowPanels(HWND dlg) {
    ControlRectInDialog(dlg, SET_SEQUENCEPANEL, &sequencePanel, SM_CYCAPTION);
    ControlRectInDialog(dlg, SET_STARTUPPANEL, &startupPanel, SM_CYCAPTION);
    ControlRectInDialog(dlg, SET_TIMEPANEL, &timePanel, SM_CYCAPTION);
}

static void OpenSettings(HWND dlg) {
    modalOpen = 1;
    dlgMode = scheduleMode;
    std::copy(std::begin(breakList), std::end(breakList), std::begin(dlgList));
    dlgCount = std::min<int16_t>(breakCount, kBreakCapacity);
    dlgEntry = 0;
    CheckDlgButton(dlg, SET_ANIMATE, animate != 0);
    CheckDlgButton(dlg, SET_AUTOSTART, normautostart != 0);
    CheckDlgButton(dlg, SET_STARTMIN, start != 0);
    CheckDlgButton(dlg, SET_SOUND, sound != 0);
    CheckRadioButton(dlg, SET_COUNTDOWNNOW, SET_ONTHEHOUR, dlgMode);
    FillScheduleLists(dlg);
    SelectComboItem(dlg, SET_TIMELIST, 0);
    if (dlgMode == MODE_SPECIFIC_TIMES) {
        ParseTimeItem(dlg, 0);
    } else {
        clockHour = eHour;
        clockMinute = eMin;
    }
    SelectTimeFields(dlg);
    EnableScheduleControls(dlg);
    ShowSequenceChecks(dlg);
    // A module of the user's own put in place since shows its own times.
    LoadModuleCountdowns();
    ShowRunningTimes(dlg);
    ShowSelectedTotal(dlg);
    ShowPanels(dlg);
}

static void PaintPanels(HWND dlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    for (const RECT* r : {&sequencePanel, &startupPanel, &timePanel})
        Draw3DFrame(hdc, static_cast<int16_t>(r->left), static_cast<int16_t>(r->top), static_cast<int16_t>(r->right),
                    static_cast<int16_t>(r->bottom), FRAME_SUNKEN, 1);
    EndPaint(dlg, &ps);
}

static BOOL SettingsColor(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) return FALSE;
    return GrayDialogColor(wParam);
}

static void ToggleSet(HWND dlg) {
    // Each click is stored at once, because choosing another time reloads the boxes and would lose
    // ticks not yet stored.
    StoreSequenceChecks(dlg);
    ShowSelectedTotal(dlg);
}

static void ChooseTimeItem(HWND dlg) {
    const LRESULT item = SendDlgItemMessage(dlg, SET_TIMELIST, CB_GETCURSEL, 0, 0);
    if (item < 0 || item >= dlgCount) return;
    dlgEntry = static_cast<int16_t>(item);
    ShowSequenceChecks(dlg);
    ShowSelectedTotal(dlg);
    ParseTimeItem(dlg, item);
    SelectTimeFields(dlg);
}

static void ChangeMode(HWND dlg, int16_t mode) {
    if (mode != dlgMode) {
        dlgMode = mode;
        EnableScheduleControls(dlg);
        CheckRadioButton(dlg, SET_COUNTDOWNNOW, SET_ONTHEHOUR, mode);
        FillScheduleLists(dlg);
        // The refill overwrote the clock fields, so the interval is loaded only now. In the list
        // mode SelectTimeItem then replaces it with the chosen entry's time.
        clockHour = eHour;
        clockMinute = eMin;
        SelectTimeFields(dlg);
    }
    // A click on the list mode when it is already chosen also brings back the entry's time. The
    // set boxes stay as they are: an interval is stored with whatever is ticked on OK.
    if (mode == MODE_SPECIFIC_TIMES) SelectTimeItem(dlg);
}

static void Warn(HWND dlg, const char* text) { MessageBox(dlg, text, "Kestravoln", MB_ICONEXCLAMATION); }

static int16_t PositionOfTime(const char* timeText) {
    for (int16_t i = 0; i < dlgCount; ++i)
        if (lstrcmp(dlgList[i].timeText, timeText) == 0) return i;
    return 0;
}

// False when a message refused the time.
static bool AddTime(HWND dlg) {
    if (dlgMode != MODE_SPECIFIC_TIMES) return true;
    ReadTimeFields(dlg);
    char text[32];
    NewTimeText(text, sizeof text);
    if (dlgCount >= kMostTimes) {
        Warn(dlg, "Time list size limit reached. Delete item(s) to continue.");
        return false;
    }
    if (FindComboText(dlg, SET_TIMELIST, text) != CB_ERR) {
        char message[64];
        wsprintf(message, "Time: %s already exists.", text);
        Warn(dlg, message);
        return false;
    }
    // Points at the free slot past the list, so the ticks now shown become the new entry's
    // sequence. dlgCount must grow before the refill, or the sort would leave the entry out.
    dlgEntry = dlgCount;
    StoreSequenceChecks(dlg);
    BreakEntry& entry = dlgList[dlgEntry];
    char stored[32];
    lstrcpy(stored, text);
    ShownTextTo24Hour(stored, sizeof stored);
    wsprintf(entry.timeText, "%s", stored);
    ++dlgCount;
    FillScheduleLists(dlg);
    // The sort may have moved the new entry: with 08:00:00 and 12:00:00 listed, 10:00:00 is stored
    // at 2 and ends at 1. The refill also changed the clock fields, hence the parse below.
    dlgEntry = PositionOfTime(stored);
    SelectComboItem(dlg, SET_TIMELIST, dlgEntry);
    ParseClockText(text);
    SelectTimeFields(dlg);
    return true;
}

// A Change reselects through its own Add.
static void DeleteTime(HWND dlg, bool reselect) {
    // The last remaining time cannot be deleted.
    if (dlgMode != MODE_SPECIFIC_TIMES || dlgCount <= 1 || dlgEntry < 0 || dlgEntry >= dlgCount) return;
    SendDlgItemMessage(dlg, SET_TIMELIST, CB_DELETESTRING, static_cast<WPARAM>(dlgEntry), 0);
    std::copy(dlgList + dlgEntry + 1, dlgList + dlgCount, dlgList + dlgEntry);
    --dlgCount;
    if (!reselect) return;
    if (dlgEntry > 0) --dlgEntry;
    SelectComboItem(dlg, SET_TIMELIST, dlgEntry);
    ShowSequenceChecks(dlg);
    ShowSelectedTotal(dlg);
    ParseTimeItem(dlg, dlgEntry);
    SelectTimeFields(dlg);
}

static void ChangeTime(HWND dlg) {
    if (dlgMode != MODE_SPECIFIC_TIMES) return;
    ReadTimeFields(dlg);
    char text[32];
    NewTimeText(text, sizeof text);
    // This test must come before the delete: AddTime refuses a duplicate, and the old time would
    // already be gone. The ticks carry over because AddTime stores the boxes as they stand.
    if (FindComboText(dlg, SET_TIMELIST, text) != CB_ERR) return;
    DeleteTime(dlg, false);
    AddTime(dlg);
}

static void ConfigureSet(HWND dlg, WPARAM id) {
    configureModule = static_cast<int16_t>(id - (SET_FIRSTSETBUTTON - 1));
    DLGPROC instance = MakeProcInstance(CONFIGUREDLGPROC, hInst);
    DialogBox(hInst, "Configure", dlg, instance);
    FreeProcInstance(instance);
    ShowRunningTimes(dlg);
    ShowSelectedTotal(dlg);
}

static void StoreTimeList(HWND dlg) {
    // Each time takes 8 characters and a comma, 9 of the 10 counted, so 24 times fit.
    char list[kBreakCapacity * 10 + 1] = "";
    int length = 0;
    for (int16_t i = 0; i < dlgCount; ++i) {
        char text[32];
        ComboItemText(dlg, SET_TIMELIST, i, text);
        ShownTextTo24Hour(text, sizeof text);
        length += wsprintfn(list + length, sizeof list - static_cast<size_t>(length), i == 0 ? "%s" : ",%s", text);
    }
    WritePrivateProfileString(kSettingsSection, "TimeList", list, iniPath);
    std::copy(std::begin(dlgList), std::end(dlgList), std::begin(breakList));
    breakCount = dlgCount;
    SaveSequences();
}

// In the interval modes every break plays entry 0's sequence.
static void StoreInterval(HWND dlg) {
    // The current interval goes in first because a list without a selection leaves its field
    // alone: 15 hours, which the 12-hour list cannot show, is written back as 15.
    clockHour = eHour;
    clockMinute = eMin;
    ReadTimeFields(dlg);
    WriteIntSetting("eHour", clockHour);
    WriteIntSetting("eMin", clockMinute);
    WriteIntSetting("eSec", 0);
    int16_t ids[kSequenceRoom];
    int count = 0;
    ids[count++] = kSequenceBegin;
    for (int16_t id = SET_FIRSTSET; id <= SET_LASTSET; ++id)
        if (IsDlgButtonChecked(dlg, id)) ids[count++] = id;
    ids[count++] = kSequenceEnd;
    char text[kSequenceTextRoom];
    // Only the begin and end ids are there, so the default 100, 102, 111 is written; the list mode
    // falls back to set 105 instead.
    if (count == 2)
        FormatSequence(text, sizeof text, kDefaultSequence, static_cast<int>(std::size(kDefaultSequence)));
    else
        FormatSequence(text, sizeof text, ids, count);
    WritePrivateProfileString(kSettingsSection, "SeqList0", text, iniPath);
}

static void StoreStartupChecks(HWND dlg) {
    WriteIntSetting("animate", IsDlgButtonChecked(dlg, SET_ANIMATE) ? 1 : 0);
    WriteIntSetting("normautostart", IsDlgButtonChecked(dlg, SET_AUTOSTART) ? 1 : 0);
    WriteIntSetting("start", IsDlgButtonChecked(dlg, SET_STARTMIN) ? 1 : 0);
    WriteIntSetting("sound", IsDlgButtonChecked(dlg, SET_SOUND) ? 1 : 0);
}

// An interval of 00:00 would restart the countdown at once and never give a
// break. On the hour only the hours count: its minutes are set aside.
static bool ZeroInterval(HWND dlg) {
    if (dlgMode == MODE_SPECIFIC_TIMES) return false;
    clockHour = eHour;
    clockMinute = eMin;
    ReadTimeFields(dlg);
    return clockHour == 0 && (clockMinute == 0 || dlgMode == MODE_ON_THE_HOUR);
}

static const char* ZeroIntervalText() {
    return dlgMode == MODE_ON_THE_HOUR ? "The break interval cannot be zero. Choose at least one hour."
                                       : "The break interval cannot be zero. Choose at least one minute.";
}

// The writes land in one replace of the file, so a crash leaves the old
// settings or the new ones. A failed save keeps the dialog open as it is.
static void StoreSettings(HWND dlg) {
    if (ZeroInterval(dlg)) {
        Warn(dlg, ZeroIntervalText());
        return;
    }
    BeginProfileUpdate();
    if (dlgMode == MODE_SPECIFIC_TIMES)
        StoreTimeList(dlg);
    else
        StoreInterval(dlg);
    WriteIntSetting("time", dlgMode);
    StoreStartupChecks(dlg);
    if (!EndProfileUpdate()) {
        TellSettingsNotSaved(dlg);
        return;
    }
    ReleaseExerciseModule();
    const bool autostartKept = LoadSettings();
    SendMessage(hwndMain, WM_COMMAND, IDM_RESET, 0);
    if (!autostartKept) {
        TellNotSaved(dlg, "The autostart entry", kv::AutostartDirectory());
        return;
    }
    EndDialog(dlg, 1);
}

static void CancelSettings(HWND dlg) {
    // Cancel keeps nothing, so an autostart entry that cannot be kept in line
    // is left for the next OK to tell.
    LoadSettings();
    EndDialog(dlg, 0);
}

static BOOL OnSettingsCommand(HWND dlg, WPARAM id, LPARAM lParam) {
    if (id >= SET_FIRSTSET && id <= SET_LASTSET) {
        ToggleSet(dlg);
        return TRUE;
    }
    if (id >= SET_FIRSTSETBUTTON && id <= SET_LASTSETBUTTON) {
        ConfigureSet(dlg, id);
        return FALSE;
    }
    switch (id) {
    case SET_TIMELIST:
        // The list sends other notifications under the same id; only a change of selection counts.
        if (HIWORD(lParam) == CBN_SELCHANGE) ChooseTimeItem(dlg);
        return FALSE;
    case SET_COUNTDOWNNOW:
    case SET_SPECIFIC:
    case SET_ONTHEHOUR: ChangeMode(dlg, static_cast<int16_t>(id)); return TRUE;
    case SET_ADD: return AddTime(dlg) ? TRUE : FALSE;
    case SET_CHANGE: ChangeTime(dlg); return TRUE;
    case SET_DELETE: DeleteTime(dlg, true); return TRUE;
    case IDOK: StoreSettings(dlg); return TRUE;
    case IDCANCEL: CancelSettings(dlg); return FALSE;
    default: return FALSE;
    }
}

BOOL SETTINGS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: OpenSettings(dlg); return TRUE;
    case WM_PAINT: PaintPanels(dlg); return FALSE;
    case WM_CTLCOLOR: return SettingsColor(wParam, lParam);
    case WM_COMMAND: return OnSettingsCommand(dlg, wParam, lParam);
    default: return FALSE;
    }
}
