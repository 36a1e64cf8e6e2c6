// The modal loop of a dialog, and EndDialog.
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

int RunModal(HWND dlg) {
    HWND owner = GetParent(dlg);
    // An owner that was already disabled is left so at the end.
    bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    ShowWindow(dlg, SW_SHOW);
    int result = 0;
    MSG msg;
    for (;;) {
        // Fetched on each turn, because a dispatched message may have destroyed the dialog; the
        // result is then 0.
        DialogData* d = ExtraOf<DialogData>(dlg);
        if (!d) break;
        if (d->ended) {
            result = d->result;
            break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit belongs to the program's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Enabled before the dialog goes away, so the owner can take the activation back.
    if (disableOwner) EnableWindow(owner, TRUE);
    DestroyWindow(dlg);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    return result;
}

int DialogBoxIndirectParam(HINSTANCE inst, const res::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                           LPARAM param) {
    HWND dlg = CreateDialogFromTemplate(inst, tmpl, owner, proc, param);
    return dlg ? RunModal(dlg) : -1;
}

}  // namespace user

BOOL EndDialog(HWND dlg, int result) {
    user::DialogData* d = user::ExtraOf<user::DialogData>(dlg);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}
