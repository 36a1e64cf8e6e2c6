// ABOUTDLGPROC, the About dialog with its warning panel.
#include "resources/settings.h"
#include "ui/draw3d.h"
#include "ui/minor_dialogs.h"

// The warning panel, found from its hidden marker control at each opening.
static RECT panelRect;
static const kv::StateReset reset(panelRect);

static void PaintAbout(HWND dlg) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(dlg, &ps);
    Draw3DFrame(hdc, panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, FRAME_SUNKEN, 1);
    EndPaint(dlg, &ps);
}

BOOL ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        ControlRectInDialog(dlg, ABOUT_PANEL, &panelRect, SM_CYDLGFRAME);
        InvalidateRect(dlg, nullptr, TRUE);
        return TRUE;
    case WM_PAINT: PaintAbout(dlg); return FALSE;
    case WM_CTLCOLOR: return GrayDialogColor(wParam);
    case WM_COMMAND:
        // The result tells the two ways out apart: 1 for OK, 0 for Cancel.
        if (wParam == IDOK) EndDialog(dlg, 1);
        if (wParam == IDCANCEL) EndDialog(dlg, 0);
        return wParam == IDOK || wParam == IDCANCEL;
    default: return FALSE;
    }
}
