// The calls on a dialog's controls by id: texts, numbers, check and radio
// buttons, messages.
#include "platform/user/user.h"

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dlg, id), msg, wParam, lParam);
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SetWindowText(c, text);
    return TRUE;
}

int GetDlgItemText(HWND dlg, int id, LPSTR buf, int room) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) {
        // A missing control still leaves an empty string, so the caller does not read an unset
        // buffer.
        if (buf && room > 0) buf[0] = '\0';
        return 0;
    }
    return GetWindowText(c, buf, room);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
    // Ids in the range without a control are skipped, and a check outside the range clears the
    // whole group.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dlg, id)) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
