// The dialogs' drop-down lists, shared by Settings and Configure Exercises.
#include "ui/combo_lists.h"

void ResetCombo(HWND dlg, int id) { SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0); }

void AddComboText(HWND dlg, int id, const char* text) {
    SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void AddNumbers(HWND dlg, int id, int from, int to) {
    ResetCombo(dlg, id);
    for (int v = from; v <= to; ++v) {
        char text[4];
        wsprintf(text, "%02d", v);
        AddComboText(dlg, id, text);
    }
}

LRESULT FindComboText(HWND dlg, int id, const char* text) {
    return SendDlgItemMessage(dlg, id, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void SelectComboItem(HWND dlg, int id, LRESULT item) {
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void SelectNumber(HWND dlg, int id, int value) {
    char text[8];
    wsprintf(text, "%02d", value);
    SelectComboItem(dlg, id, FindComboText(dlg, id, text));
}

void ComboItemText(HWND dlg, int id, LRESULT item, char* text) {
    text[0] = '\0';
    if (item < 0 || SendDlgItemMessage(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                       reinterpret_cast<LPARAM>(text)) == CB_ERR)
        text[0] = '\0';
}

bool SelectedComboText(HWND dlg, int id, char* text) {
    ComboItemText(dlg, id, SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0), text);
    return text[0] != '\0';
}
