// CONFIGUREDLGPROC, the Configure Exercises dialog: the countdowns of one
// module with a preview of each frame.
#include "exercises/configure_dialog.h"

#include "common/main_handles.h"
#include "common/text_fields.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "exercises/user_modules.h"
#include "resources/command_ids.h"
#include "resources/settings.h"
#include "settings/settings_file.h"
#include "ui/combo_lists.h"
#include "ui/draw3d.h"

int16_t configureModule = 1;
int16_t configureFrameCount = 0;
RECT previewRect{};
static int16_t selectedRow = 0;  // the row whose picture is shown
static const kv::StateReset reset(configureModule, configureFrameCount, previewRect, selectedRow);

// Guards the index into ModuleTable; the functions below rely on this check at WM_INITDIALOG and
// make none of their own.
static bool ConfigurableModule() { return configureModule >= 0 && configureModule < kModuleCount; }

// A loop mark may point past the last frame; the walk then simply ends.
// Kept in int so that a hostile mark cannot wrap the frame number.
static int NextRowFrame(int f) {
    // A loop of 2 at frame 3 makes frames 3 to 5 one row and gives 6. A negative mark counts as 0,
    // so the result is always past f and the walks come to an end.
    const int a = StepParameters.stepLoop;
    return f + (a > 0 ? a : 0) + 1;
}

// The countdown entries a row's frame stands for: itself and its loop, never
// past the module's last frame or the table.
static int LastEntryOfRow(int f, int n) {
    // With 5 frames, a loop of 4 at frame 3 would reach 7 and is cut to 5.
    const int last = NextRowFrame(f) - 1;
    const int limit = n < kMaxFrames ? n : kMaxFrames;
    return last < limit ? last : limit;
}

// Walks the rows from frame 1 and reads each step on the way. With 6 frames and a loop of 2 at
// frame 1, rows 0, 1 and 2 give frames 1, 4 and 5. A row that is not found, such as -1 for no
// selection, gives n. StepParameters then holds an earlier frame's step, so callers that need the
// result's own step must read it again.
int16_t RowToFrame(int16_t s, int16_t n) {
    int f = 1;
    int16_t c = 0;
    while (f < n && c != s) {
        ++c;
        ReadStepParameters(static_cast<int16_t>(f), configureModule);
        f = NextRowFrame(f);
    }
    return c == s && f < n ? static_cast<int16_t>(f) : n;
}

static void ComputePreviewRect(HWND dlg) { ControlRectInCaptionedDialog(dlg, CFG_PREVIEW, &previewRect); }

static void AddRow(HWND dlg, int value) {
    char text[8];
    wsprintf(text, "%02d", value);
    SendDlgItemMessage(dlg, CFG_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

static void FillCountdownRows(HWND dlg) {
    SendDlgItemMessage(dlg, CFG_LIST, LB_RESETCONTENT, 0, 0);
    const ModuleEntry& module = PlayedEntry(configureModule);
    for (int f = 1; f <= configureFrameCount; f = NextRowFrame(f)) {
        AddRow(dlg, module.countdowns[f]);
        player.textId = static_cast<int16_t>(2 * f - 1);
        ReadStepParameters(static_cast<int16_t>(f), configureModule);
    }
}

// A value outside 00..60 matches nothing and leaves the combo box empty.
static void SelectMatchingValue(HWND dlg, int16_t row) {
    char text[16] = "";
    if (SendDlgItemMessage(dlg, CFG_LIST, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text)) ==
        LB_ERR)
        text[0] = '\0';
    SelectComboItem(dlg, CFG_COMBO, FindComboText(dlg, CFG_COMBO, text));
}

static void ShowRowPicture(HWND dlg, int16_t row) {
    // Only the frame number changes here; the picture is drawn at the next WM_PAINT, and just its
    // own rectangle is invalidated.
    player.frame = RowToFrame(row, configureFrameCount);
    InvalidateRect(dlg, &previewRect, TRUE);
}

static void SetConfigureCaption(HWND dlg) {
    char caption[32];
    wsprintf(caption, "Configure: %s", ModuleTable[configureModule].fileName);
    SetWindowText(dlg, caption);
}

static void OpenConfigure(HWND dlg) {
    player.frame = 1;
    ComputePreviewRect(dlg);
    LoadExerciseModule(configureModule, configureFrameCount);
    FillCountdownRows(dlg);
    AddNumbers(dlg, CFG_COMBO, 0, 60);
    SendDlgItemMessage(dlg, CFG_LIST, LB_SETCURSEL, 0, 0);
    selectedRow = 0;
    SelectMatchingValue(dlg, selectedRow);
    ShowRowPicture(dlg, selectedRow);
    SetConfigureCaption(dlg);
}

static void PaintPreview(HWND dlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    PrepareGrayBackground(hdc);
    const RECT& r = previewRect;
    // Without a module or a bitmap for the frame, only the sunken border is drawn.
    HBITMAP picture = currentModule ? LoadBitmap(currentModule, MAKEINTRESOURCE(player.frame)) : nullptr;
    if (picture) StretchFramePicture(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, picture);
    // One pixel outside the picture on each side, so the two do not overlap.
    Draw3DFrame(hdc, static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1),
                static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1), FRAME_SUNKEN, 1);
    EndPaint(dlg, &ps);
}

static void ShowSelectedRow(HWND dlg) {
    selectedRow = static_cast<int16_t>(SendDlgItemMessage(dlg, CFG_LIST, LB_GETCURSEL, 0, 0));
    SelectMatchingValue(dlg, selectedRow);
    ShowRowPicture(dlg, selectedRow);
}

static void ChangeSelectedRow(HWND dlg) {
    char text[16];
    const LRESULT row = SendDlgItemMessage(dlg, CFG_LIST, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR || !SelectedComboText(dlg, CFG_COMBO, text)) return;
    SendDlgItemMessage(dlg, CFG_LIST, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendDlgItemMessage(dlg, CFG_LIST, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(dlg, CFG_LIST, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// Without a value in the combo box there is nothing to apply.
static void ChangeAllRows(HWND dlg) {
    char text[16];
    if (!SelectedComboText(dlg, CFG_COMBO, text)) return;
    const LRESULT rows = SendDlgItemMessage(dlg, CFG_LIST, LB_GETCOUNT, 0, 0);
    SendDlgItemMessage(dlg, CFG_LIST, LB_RESETCONTENT, 0, 0);
    for (LRESULT r = 0; r < rows; ++r)
        SendDlgItemMessage(dlg, CFG_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

static void RestoreDefaultRows(HWND dlg) {
    SendDlgItemMessage(dlg, CFG_LIST, LB_RESETCONTENT, 0, 0);
    for (int f = 1; f <= configureFrameCount; f = NextRowFrame(f)) {
        ReadModuleDefaults(static_cast<int16_t>(f));
        // A row with a loop shows its number of repeats, a single frame its seconds.
        AddRow(dlg, StepParameters.stepLoop > 0 ? StepParameters.stepRepeat : SuggestedSeconds(StepParameters.stepTime));
    }
    SendDlgItemMessage(dlg, CFG_LIST, LB_SETCURSEL, 0, 0);
}

static void StoreRowsInTable(HWND dlg) {
    ModuleEntry& module = PlayedEntry(configureModule);
    const LRESULT rows = SendDlgItemMessage(dlg, CFG_LIST, LB_GETCOUNT, 0, 0);
    int j = 1;
    for (LRESULT r = 0; r < rows && j <= configureFrameCount && j <= kMaxFrames; ++r) {
        char text[16] = "";
        SendDlgItemMessage(dlg, CFG_LIST, LB_GETTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(text));
        const int16_t value = DecimalValue(text);
        const int16_t f = RowToFrame(static_cast<int16_t>(r), configureFrameCount);
        ReadStepParameters(f, configureModule);
        player.textId = static_cast<int16_t>(2 * f - 1);
        const int last = LastEntryOfRow(j, configureFrameCount);
        for (int k = j; k <= last; ++k) module.countdowns[k] = value;
        j = NextRowFrame(j);
    }
}

static bool WriteModuleCountdowns() {
    const ModuleEntry& module = PlayedEntry(configureModule);
    char text[kCountdownSlots * 8] = "0";
    int length = 1;
    for (int k = 1; k <= configureFrameCount && k <= kMaxFrames; ++k)
        length += wsprintfn(text + length, sizeof text - static_cast<size_t>(length), ",%d", module.countdowns[k]);
    return WritePrivateProfileString(kSettingsSection, ModuleSettingsKey(configureModule).c_str(), text, iniPath) !=
           FALSE;
}

// A failed save keeps the dialog open as it is.
static void StoreAndClose(HWND dlg) {
    StoreRowsInTable(dlg);
    // The file has to be written before LoadSettings runs, or the old countdowns would be read
    // back.
    if (!WriteModuleCountdowns()) {
        TellSettingsNotSaved(dlg);
        return;
    }
    // The Settings dialog's own OK or Cancel tells about the autostart entry.
    LoadSettings();
    // SendMessage returns only when the main window has handled the reset, so that is done before
    // the dialog closes.
    SendMessage(hwndMain, WM_COMMAND, IDM_RESET, 0);
    EndDialog(dlg, 1);
}

static BOOL OnConfigureCommand(HWND dlg, WPARAM id, LPARAM lParam) {
    switch (id) {
    case CFG_LIST:
        // The notification code is in the high word of lParam, as in the 16-bit message layout.
        if (HIWORD(lParam) == LBN_SELCHANGE) ShowSelectedRow(dlg);
        return FALSE;
    case CFG_COMBO:
        if (HIWORD(lParam) == CBN_SELCHANGE) ChangeSelectedRow(dlg);
        return FALSE;
    case CFG_CHANGEALL: ChangeAllRows(dlg); return FALSE;
    case CFG_DEFAULT: RestoreDefaultRows(dlg); return FALSE;
    case IDOK: StoreAndClose(dlg); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

BOOL CONFIGUREDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // An index outside the table closes the dialog before anything is loaded.
        if (!ConfigurableModule()) EndDialog(dlg, 0);
        else OpenConfigure(dlg);
        return TRUE;
    case WM_PAINT: PaintPreview(dlg); return FALSE;
    case WM_CTLCOLOR: return GrayDialogColor(wParam);
    case WM_COMMAND: return OnConfigureCommand(dlg, wParam, lParam);
    default: return FALSE;
    }
}
