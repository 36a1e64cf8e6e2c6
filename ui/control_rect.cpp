// A dialog control's rectangle in the dialog's client coordinates, for drawing
// beside it.
#include "ui/draw3d.h"

void ControlRectInDialog(HWND dialog, int id, RECT* rect, int metric) {
    RECT d, c;
    GetWindowRect(dialog, &d);
    GetWindowRect(GetDlgItem(dialog, id), &c);
    int f = GetSystemMetrics(SM_CXDLGFRAME);
    int v = GetSystemMetrics(metric);
    // With c.left 150, d.left 100 and f 4, left becomes 42; right loses no extra 4.
    rect->left = c.left - d.left - f - 4;
    rect->top = c.top - d.top - v - 6;
    rect->right = c.right - d.left - f;
    rect->bottom = c.bottom - d.top - v;
}

void ControlRectInCaptionedDialog(HWND dialog, int id, RECT* rect) {
    RECT d, c;
    GetWindowRect(dialog, &d);
    GetWindowRect(GetDlgItem(dialog, id), &c);
    const LONG ox = d.left + GetSystemMetrics(SM_CXDLGFRAME);
    const LONG oy = d.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    *rect = RECT{c.left - ox, c.top - oy, c.right - ox, c.bottom - oy};
}
