// The Keyboard Activity dialog and its chart.
#pragma once

#include "platform/platform.h"

// The chart frame's rectangle in the dialog's client area, set at each opening.
extern RECT chartRect;

BOOL KEYBOARDDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
void DrawActivityChart(HWND dlg, HDC hdc, const RECT& rc);
void ClampChartPoint(const RECT& rc, float& x, float& y);
void RefreshActivityDialog(HWND dlg, const RECT& rc);
// The dialog's caption for the reach of the hooks (GetHookReach).
LPCSTR ActivityCaption(UINT reach);
// The question Save as asks, naming the file the report is written to.
void SaveReportQuestion(char (&question)[300]);
