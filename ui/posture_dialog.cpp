// POSTUREDLGPROC, the Ergonomics dialog and its posture chart.
#include "common/main_handles.h"
#include "ui/draw3d.h"
#include "ui/minor_dialogs.h"

// The posture chart fills this rectangle of the client area exactly.
static const RECT kPictureRect{5, 5, 503, 303};

static void PaintPosture(HWND dlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    PrepareGrayBackground(hdc);
    HBITMAP chart = LoadBitmap(hInst, "Posture");
    // 498 x 298 is kPictureRect's size (503 - 5, 303 - 5), so change them together. The call also
    // disposes of chart.
    if (chart) DrawAndDeleteBitmap(hdc, kPictureRect.left, kPictureRect.top, 498, 298, chart);
    Draw3DFrame(hdc, kPictureRect.left, kPictureRect.top, kPictureRect.right, kPictureRect.bottom, FRAME_SUNKEN, 1);
    EndPaint(dlg, &ps);
}

BOOL POSTUREDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: InvalidateRect(dlg, nullptr, TRUE); return TRUE;
    case WM_PAINT: PaintPosture(dlg); return FALSE;
    case WM_CTLCOLOR: return GrayDialogColor(wParam);
    case WM_COMMAND:
        if (wParam != IDOK && wParam != IDCANCEL) return FALSE;
        EndDialog(dlg, 0);
        return TRUE;
    default: return FALSE;
    }
}
