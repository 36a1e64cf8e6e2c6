// KEYBOARDDLGPROC, the Keyboard Activity dialog: the chart of the activity
// ring, its labels and figures, Refresh and Save as.
#include "activity/activity_dialog.h"

#include <initializer_list>

#include "activity/activity_ring.h"
#include "common/file_beside_program.h"
#include "common/not_saved.h"
#include "resources/settings.h"
#include "ui/draw3d.h"

RECT chartRect{};
static const kv::StateReset reset(chartRect);

// Single precision throughout, truncating toward zero, as the chart's labels show.
constexpr float kPerMillisecond = 1.0f / 60000.0f;
constexpr float kFourteenth = 1.0f / 14.0f;

static void ComputeChartRect(HWND dlg) { ControlRectInCaptionedDialog(dlg, KBD_CHART, &chartRect); }

// The caption says whose keys the counts are, where they are not every
// program's.
LPCSTR ActivityCaption(UINT reach) {
    switch (reach) {
    case HOOKS_OWN_WINDOWS: return "Keyboard Activity (only Kestravoln's own windows counted)";
    case HOOKS_X_PROGRAMS: return "Keyboard Activity (only X11 programs counted)";
    }
    return "Keyboard Activity";
}

static void ShowWhatIsCounted(HWND dlg) {
    SetWindowText(dlg, ActivityCaption(GetHookReach()));
}

// Only the right and top edges are guarded, by moving the point inside: with right at 300 an x of
// 300 or more becomes 298, and with top at 10 a y of 10 or less becomes 11. The busiest minute is
// scaled to the top edge itself, so this happens in ordinary charts.
void ClampChartPoint(const RECT& rc, float& x, float& y) {
    if (x >= static_cast<float>(rc.right)) x = static_cast<float>(rc.right - 2);
    if (y <= static_cast<float>(rc.top)) y = static_cast<float>(rc.top + 1);
}

static void LineToPoint(HDC hdc, const RECT& rc, float x, float y) {
    ClampChartPoint(rc, x, y);
    LineTo(hdc, static_cast<int>(x), static_cast<int>(y));
}

// The unsigned subtraction stays right when the tick count wraps past zero. 15000 ms into the
// minute gives 0.25.
static float MinuteFraction() {
    return static_cast<float>(GetTickCount() - activityRing.minuteStartTick) * kPerMillisecond;
}

static void SetIntText(HWND dlg, int id, long value) {
    char text[16];
    wsprintf(text, "%ld", value);
    SetDlgItemText(dlg, id, text);
}

static void SetFloatText(HWND dlg, int id, const char* format, float value) {
    char text[24];
    wsprintf(text, format, static_cast<double>(value));
    SetDlgItemText(dlg, id, text);
}

// Each horizontal label adds a fourteenth of currentMinute to the one before. Up to minute 14 a
// step is at most 1, so one decimal is kept: minute 7 gives 0.5, 1.0, 1.5. Later the cast drops
// the fraction: minute 21 gives 1, 3, 4, 6.
static void SetAxisLabels(HWND dlg, float peak) {
    const int16_t minute = activityRing.currentMinute;
    const float step = static_cast<float>(minute) * kFourteenth;
    float value = step;
    for (int id = KBD_FIRSTHAXIS; id <= KBD_LASTHAXIS; ++id) {
        if (minute <= 14)
            SetFloatText(dlg, id, "%3.1f", value);
        else
            SetIntText(dlg, id, static_cast<long>(value));
        value += step;
    }
    // Quarters of the peak, truncated: a peak of 10 gives 2, 5, 7 and 10.
    SetIntText(dlg, KBD_VAXIS1, static_cast<long>(0.25f * 1 * peak));
    SetIntText(dlg, KBD_VAXIS2, static_cast<long>(0.25f * 2 * peak));
    SetIntText(dlg, KBD_VAXIS3, static_cast<long>(0.25f * 3 * peak));
    SetIntText(dlg, KBD_VAXIS4, static_cast<long>(peak));
}

void DrawActivityChart(HWND dlg, HDC hdc, const RECT& rc) {
    // The clock moves first; otherwise a minute that ran out without an event would be drawn as
    // still running, with a fraction above 1.
    AdvanceActivityMinute();
    const int16_t maximum = ActivityMaximum();
    // A ring of zeros gets a peak of 1, and minute 0 a span of 1, so neither scale divides by
    // zero.
    const float peak = maximum == 0 ? 1.0f : static_cast<float>(maximum);
    const int span = activityRing.currentMinute < 1 ? 1 : activityRing.currentMinute;
    const float xStep = static_cast<float>(rc.right - rc.left) / static_cast<float>(span);
    const float yStep = static_cast<float>(rc.bottom - rc.top) / peak;
    const float left = static_cast<float>(rc.left), bottom = static_cast<float>(rc.bottom);
    const int16_t* counts = activityRing.minuteCounts;
    MoveTo(hdc, rc.left, rc.bottom - 2);
    const float fraction = MinuteFraction();
    LineToPoint(hdc, rc, left + fraction * xStep, bottom - counts[activityRing.currentMinute] * yStep);
    // The last full minute sits one step from the left. With currentMinute 10 a step is a tenth of
    // the width, and slots 9 down to 0 take positions 1 to 10.
    float position = 1.0f;
    for (int i = activityRing.currentMinute - 1; i >= 0; --i, position += 1.0f)
        LineToPoint(hdc, rc, left + position * xStep, bottom - counts[i] * yStep);
    for (int i = kRingMinutes - 1; i > activityRing.currentMinute; --i, position += 1.0f)
        LineToPoint(hdc, rc, left + position * xStep, bottom - counts[i] * yStep - 2.0f);

    const int32_t total = ActivityTotal();
    SetIntText(dlg, KBD_MAXIMUM, static_cast<long>(peak));
    SetIntText(dlg, KBD_MINIMUM, ActivityMinimum());
    SetIntText(dlg, KBD_TOTAL, total);
    SetFloatText(dlg, KBD_AVERAGE, "%4.2f", static_cast<float>(total) / static_cast<float>(span));
    SetAxisLabels(dlg, peak);
    SetFloatText(dlg, KBD_ELAPSED, "%4.2f", static_cast<float>(activityRing.currentMinute) + fraction);
}

static void InvalidateControl(HWND dlg, int id) {
    HWND ctl = GetDlgItem(dlg, id);
    if (!ctl) return;
    RECT r;
    GetWindowRect(ctl, &r);
    // GetWindowRect answers in screen coordinates, while InvalidateRect wants the dialog's own.
    // Both the dialog's area under the control and the control itself are invalidated.
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(dlg, &tl);
    ScreenToClient(dlg, &br);
    RECT client{tl.x, tl.y, br.x, br.y};
    InvalidateRect(dlg, &client, TRUE);
    InvalidateRect(ctl, nullptr, TRUE);
}

// Nothing is recomputed here; new figures appear when WM_PAINT reaches DrawActivityChart. The
// loops rely on consecutive ids for the axis labels.
void RefreshActivityDialog(HWND dlg, const RECT& rc) {
    for (int id : {KBD_ELAPSED, KBD_AVERAGE, KBD_MINIMUM, KBD_MAXIMUM, KBD_TOTAL}) InvalidateControl(dlg, id);
    for (int id = KBD_VAXIS1; id <= KBD_VAXIS4; ++id) InvalidateControl(dlg, id);
    for (int id = KBD_FIRSTHAXIS; id <= KBD_LASTHAXIS; ++id) InvalidateControl(dlg, id);
    InvalidateRect(dlg, &rc, TRUE);
}

static void PaintActivityDialog(HWND dlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    PrepareGrayBackground(hdc);
    DrawActivityChart(dlg, hdc, chartRect);
    EndPaint(dlg, &ps);
}

void SaveReportQuestion(char (&question)[300]) {
    char path[kPathRoom];
    FileBesideProgram(path, "active01.txt");
    // Named as it is written: on a system-wide install, the user's own copy.
    wsprintf(question, "Save keyboard activity report as file: %s", kv::ProgramFileWritePath(path).c_str());
}

static void SaveReport(HWND dlg) {
    char path[kPathRoom];
    FileBesideProgram(path, "active01.txt");
    char question[300];
    SaveReportQuestion(question);
    // Cancel ends the test before WriteActivityReport is called, so the failure box follows only
    // an attempted write.
    if (MessageBox(dlg, question, "Kestravoln", MB_ICONQUESTION | MB_OKCANCEL) == IDOK && !WriteActivityReport(path))
        TellNotSaved(dlg, "The keyboard activity report", kv::ResolveProgramFile(path, true));
}

BOOL KEYBOARDDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        // chartRect must be set before the refresh, which invalidates it, and before the first
        // paint, which scales the chart to it.
        ComputeChartRect(dlg);
        ShowWhatIsCounted(dlg);
        RefreshActivityDialog(dlg, chartRect);
        return TRUE;
    case WM_PAINT: PaintActivityDialog(dlg); return FALSE;
    case WM_CTLCOLOR: return GrayDialogColor(wParam);
    case WM_KEYDOWN: RefreshActivityDialog(dlg, chartRect); return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case KBD_REFRESH: RefreshActivityDialog(dlg, chartRect); return FALSE;
        case KBD_SAVEAS: SaveReport(dlg); return FALSE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
