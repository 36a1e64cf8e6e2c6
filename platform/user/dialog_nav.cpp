// Keyboard navigation in dialogs: Tab and arrow keys among the controls,
// mnemonics, Enter and Escape.
#include <cctype>
#include <string>

#include "platform/user/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

const std::vector<HWND>* ChildrenOf(HWND dlg) {
    Window* w = Find(dlg);
    return w ? &w->children : nullptr;
}

bool Usable(HWND c) { return IsWindowVisible(c) && IsWindowEnabled(c); }
LONG StyleOf(HWND c) { return GetWindowLong(c, GWL_STYLE); }

int IndexOf(const std::vector<HWND>& kids, HWND c) {
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == c) return static_cast<int>(i);
    return -1;
}

// Passing the message lets a control answer according to the key; no control gives 0, so nothing
// is claimed.
LRESULT DlgCode(HWND c, MSG* msg) {
    return c ? SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

// The mnemonic letter of a control text ("&OK" gives 'o'), or 0.
char Mnemonic(const std::string& text) {
    // Stops one short of the end, so a trailing '&' is ignored. A doubled '&' is a literal one and
    // is skipped: "Save && &Exit" gives 'e'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool IsPushButton(HWND c) {
    return DlgCode(c, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

void SendCommand(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    // A disabled button blocks its command, but a missing one does not: Escape works in a dialog
    // without a Cancel button.
    if (c && !IsWindowEnabled(c)) return;
    SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(HandleValue(c)), BN_CLICKED));
}

// A mnemonic acts on a button; a label's acts on the control after it.
void ActOnMnemonic(HWND dlg, HWND c) {
    LRESULT code = DlgCode(c, nullptr);
    if (code & DLGC_STATIC) {
        const auto& kids = *ChildrenOf(dlg);
        // Looks for the first usable control after the label, passing over further labels. If
        // there is none, code still says static and the mnemonic does nothing.
        for (size_t i = IndexOf(kids, c) + 1; i < kids.size(); ++i) {
            if (!Usable(kids[i]) || (DlgCode(kids[i], nullptr) & DLGC_STATIC)) continue;
            c = kids[i];
            code = DlgCode(c, nullptr);
            break;
        }
        if (code & DLGC_STATIC) return;
    }
    // Push buttons are clicked without moving the focus here; other buttons get the focus first
    // and then the click.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        ClickButton(c);
        return;
    }
    FocusControl(c);
    if (code & DLGC_BUTTON) ClickButton(c);
}

bool HandleMnemonic(HWND dlg, HWND focus, WPARAM ch) {
    char want = static_cast<char>(std::tolower(static_cast<int>(ch & 0xFF)));
    if (!want) return false;
    const auto& kids = *ChildrenOf(dlg);
    int n = static_cast<int>(kids.size());
    int start = IndexOf(kids, focus);
    for (int k = 1; k <= n; ++k) {
        // Starts after the focused child and wraps, so repeated presses cycle through controls
        // sharing a letter. With 5 children and focus at 3 the order is 4, 0, 1, 2, 3; a start of
        // -1 begins at 0.
        HWND c = kids[(start + k + n) % n];
        Window* w = Find(c);
        if (!w || !Usable(c) || Mnemonic(w->text) != want) continue;
        if (IsClass(c, "static") && (w->style & SS_NOPREFIX)) continue;
        // The text of other classes, such as an edit, is content, and an '&' in it is no mnemonic.
        if (!IsClass(c, "static") && !IsClass(c, "button")) continue;
        ActOnMnemonic(dlg, c);
        return true;
    }
    return false;
}

bool HandleKey(HWND dlg, HWND focus, MSG* msg) {
    LRESULT code = DlgCode(focus, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        if (HWND next = GetNextDlgTabItem(dlg, focus, shift ? TRUE : FALSE)) FocusControl(next);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(dlg, focus, back ? TRUE : FALSE);
        // The key still counts as handled when there is nowhere to go.
        if (!next || next == focus) return true;
        FocusControl(next);
        // Arrowing onto a radio button also selects it.
        if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) ClickButton(next);
        return true;
    }
    case VK_RETURN:
        // A focused push button takes Enter for itself; otherwise the default button does, or IDOK
        // when there is none.
        if (focus && IsPushButton(focus)) {
            SendCommand(dlg, GetDlgCtrlID(focus));
        } else {
            HWND def = DefaultPushButton(dlg);
            SendCommand(dlg, def ? GetDlgCtrlID(def) : IDOK);
        }
        return true;
    case VK_ESCAPE: SendCommand(dlg, IDCANCEL); return true;
    default: return false;
    }
}

}  // namespace

HWND DialogChildOf(HWND dlg, HWND hwnd) {
    // Climbs until the parent is dlg. The dialog itself and windows outside it give null.
    for (Window* w = Find(hwnd); w && w->IsChild(); w = Find(w->parent))
        if (w->parent == dlg) return w->handle;
    return nullptr;
}

HWND DefaultPushButton(HWND dlg) {
    const auto* kids = ChildrenOf(dlg);
    if (!kids) return nullptr;
    for (HWND c : *kids)
        if (IsClass(c, "button") && (StyleOf(c) & 0x0F) == BS_DEFPUSHBUTTON) return c;
    return nullptr;
}

std::vector<HWND> DialogGroup(HWND dlg, HWND ctl) {
    std::vector<HWND> out;
    const auto* kids = ChildrenOf(dlg);
    if (!kids) return out;
    int i = IndexOf(*kids, ctl);
    if (i < 0) return out;
    // Walks back to the nearest child with WS_GROUP, or the first child, then collects up to the
    // next WS_GROUP. With the style on children 2 and 5, child 3 yields 2, 3 and 4.
    int first = i;
    while (first > 0 && !(StyleOf((*kids)[first]) & WS_GROUP)) --first;
    for (int k = first; k < static_cast<int>(kids->size()); ++k) {
        if (k > first && (StyleOf((*kids)[k]) & WS_GROUP)) break;
        out.push_back((*kids)[k]);
    }
    return out;
}

void FocusControl(HWND ctl) {
    SetFocus(ctl);
    if (DlgCode(ctl, nullptr) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

}  // namespace user

using user::Usable;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    const auto* kids = user::ChildrenOf(dlg);
    if (!kids || kids->empty()) return nullptr;
    int n = static_cast<int>(kids->size());
    int start = user::IndexOf(*kids, user::DialogChildOf(dlg, ctl));
    // Without a current control the start is chosen so that the first step lands on the first
    // child, or on the last when going back.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: from 0 back with n = 5, -1 becomes 4.
        int i = ((previous ? start - k : start + k) % n + n) % n;
        HWND c = (*kids)[i];
        if (Usable(c) && (user::StyleOf(c) & WS_TABSTOP)) return c;
    }
    return user::DialogChildOf(dlg, ctl);
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    HWND own = user::DialogChildOf(dlg, ctl);
    std::vector<HWND> group = user::DialogGroup(dlg, own);
    int n = static_cast<int>(group.size());
    int start = user::IndexOf(group, own);
    if (start < 0) return nullptr;
    // Running to n includes the start itself, so a lone usable control is its own neighbour.
    for (int k = 1; k <= n; ++k) {
        HWND c = group[((previous ? start - k : start + k) % n + n) % n];
        if (Usable(c)) return c;
    }
    return own;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (!msg || !user::Find(dlg)) return FALSE;
    if (msg->hwnd != dlg && !user::DialogChildOf(dlg, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    HWND own = user::DialogChildOf(dlg, focus);
    switch (msg->message) {
    case WM_KEYDOWN:
        if (user::HandleKey(dlg, focus, msg)) return TRUE;
        break;
    case WM_SYSCHAR:
        // An Alt letter that matches nothing beeps and goes no further.
        if (!user::HandleMnemonic(dlg, own, msg->wParam)) MessageBeep(0);
        return TRUE;
    case WM_CHAR:
        // Plain letters act as mnemonics unless the focused control takes characters, as an edit
        // or list must.
        if (!(user::DlgCode(focus, msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && user::HandleMnemonic(dlg, own, msg->wParam))
            return TRUE;
        break;
    default: break;
    }
    // The message is dispatched here, so a TRUE answer means the caller must not dispatch it
    // again.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
