// The dialog manager inside the layer: dialog windows made from templates,
// the modal loop, and what controls ask of their dialog. Not for the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/types.h"
#include "platform/user/window.h"

namespace user {

// The built-in class of dialog windows and message boxes.
constexpr const char* kDialogClass = "kv-dialog";
LRESULT DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

using DialogHandler = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

struct DialogData : WindowExtra {
    DialogHandler proc;
    bool ended = false;
    int result = 0;
    bool ownsFont = false;
    int baseX = 4, baseY = 8;  // pixels per 4 horizontal and 8 vertical dialog units
    HWND lastFocus = nullptr;
};

// A hidden dialog window of the given outer rectangle (on the screen).
HWND CreateDialogWindow(LONG style, const char* caption, const RECT& frame, HWND owner, DialogHandler proc,
                        HFONT font, bool ownsFont);
// A hidden dialog made from a template, its controls created and
// WM_INITDIALOG sent.
HWND CreateDialogFromTemplate(HINSTANCE inst, const res::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                              LPARAM param);
// Sends WM_INITDIALOG; a TRUE answer puts the focus on the first tab stop.
void InitDialog(HWND dlg, LPARAM param);
// Shows the dialog and runs its modal loop with the owner disabled until
// EndDialog; destroys it and returns the EndDialog value.
int RunModal(HWND dlg);

// The text of an open message box; "" for any other window (tests read it).
std::string MessageBoxText(HWND box);
// DialogBox from a template built in code.
int DialogBoxIndirectParam(HINSTANCE inst, const res::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                           LPARAM param);

// The push button that Enter presses when the focus is not on a push button.
HWND DefaultPushButton(HWND dlg);
// The controls of ctl's group, in template order.
std::vector<HWND> DialogGroup(HWND dlg, HWND ctl);
// The dialog's own child that holds hwnd (a combo box for its edit field).
HWND DialogChildOf(HWND dlg, HWND hwnd);
// Moves the focus to a control as Tab would (an edit selects all its text).
void FocusControl(HWND ctl);

}  // namespace user
