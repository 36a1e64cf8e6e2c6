// The dialog class: dialog windows made from templates in dialog units, their
// font, and the default handling of their messages.
#include "platform/user/dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/user/on_screen.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

// What CreateDialogWindow hands to WM_CREATE.
struct DialogSetup {
    // The struct lives on the stack of CreateDialogWindow, so WM_CREATE must copy what it needs.
    DialogHandler proc;
    HFONT font;
    // True when the dialog must delete the font as it is destroyed.
    bool ownsFont;
};

// Base units of a font: the average width of the letters and the line height.
void BaseUnits(HFONT font, int& x, int& y) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    DWORD ext = GetTextExtent(ic, letters, 52);
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    SelectObject(ic, old);
    DeleteDC(ic);
    // Halves with rounding: the 52 letters at 340 pixels give 340 / 26 = 13, then 14 / 2 = 7. The
    // floor of 1 keeps dialog units from collapsing to zero.
    x = std::max((static_cast<int>(LOWORD(ext)) / 26 + 1) / 2, 1);
    y = std::max(tm.tmHeight, 1);
}

// "MS Sans Serif" and every other named face become the desktop's
// sans-serif at the size the point size asks for; 8 points is 11 pixels.
HFONT TemplateFont(const res::DialogTemplate& t, bool& owns) {
    // The stock font belongs to the system and must not be deleted, so just a created font counts
    // as owned.
    owns = !t.fontName.empty();
    if (!owns) return GetStockObject(SYSTEM_FONT);
    // Rounds to the nearest pixel: 10 points give (110 + 4) / 8 = 14. Sizes below 6 pixels are
    // raised to 6.
    int px = std::max((t.pointSize * 11 + 4) / 8, 6);
    return CreateFontForHeight(px, FALSE, FALSE);
}

void EraseDialog(HWND hwnd, HDC hdc) {
    // The dialog asks itself for its background, so its own handler can choose the brush; an
    // answer of 0 falls back to light grey.
    LRESULT r = SendMessage(hwnd, WM_CTLCOLOR, reinterpret_cast<WPARAM>(hdc),
                            MAKELPARAM(static_cast<WORD>(HandleValue(hwnd)), CTLCOLOR_DLG));
    HBRUSH b = r ? HandleFromValue<HBRUSH>(static_cast<uintptr_t>(r)) : GetStockObject(LTGRAY_BRUSH);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, b);
}

bool IsWithin(HWND child, HWND ancestor) {
    // Climbs from child to parent and stops at the first window that is not a child, so an owned
    // popup is not within its owner. A window counts as within itself.
    for (Window* w = Find(child); w; w = w->IsChild() ? Find(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

void RestoreFocus(HWND hwnd, DialogData& d) {
    // The remembered control may since have been destroyed, disabled or hidden; then the first tab
    // stop is used.
    HWND f = (d.lastFocus && IsWindow(d.lastFocus) && IsWindowEnabled(d.lastFocus) && IsWindowVisible(d.lastFocus))
                 ? d.lastFocus
                 : GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // The dialog itself is skipped, as this also runs from its own WM_SETFOCUS.
    if (f && f != hwnd) SetFocus(f);
}

LRESULT DefDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogData* d = ExtraOf<DialogData>(hwnd);
    switch (msg) {
    case WM_ERASEBKGND:  EraseDialog(hwnd, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_CLOSE:
        // Closing acts like pressing Cancel, leaving it to the handler to end the dialog.
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(static_cast<WORD>(HandleValue(GetDlgItem(hwnd, IDCANCEL))), BN_CLICKED));
        return 0;
    case WM_ACTIVATE:
        if (!d) return 0;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            // Remembers the focused control on deactivation, so that RestoreFocus can return to it
            // on the next activation.
            if (f && IsWithin(f, hwnd) && f != hwnd) d->lastFocus = f;
        } else {
            RestoreFocus(hwnd, *d);
        }
        return 0;
    case WM_SETFOCUS:
        if (d) RestoreFocus(hwnd, *d);
        return 0;
    case WM_SETFONT: Find(hwnd)->font = HandleFromValue<HFONT>(wParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(Find(hwnd)->font));
    case WM_NCDESTROY:
        // The font is freed with the window's last message, when the controls no longer draw with
        // it.
        if (d && d->ownsFont) DeleteObject(Find(hwnd)->font);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (msg == WM_CREATE) {
        // The creation parameter must be a DialogSetup, as CreateDialogWindow passes; it is read
        // without a check.
        auto* setup = static_cast<DialogSetup*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
        auto d = std::make_unique<DialogData>();
        d->proc = setup->proc;
        d->ownsFont = setup->ownsFont;
        w->font = setup->font;
        BaseUnits(setup->font, d->baseX, d->baseY);
        w->extra = std::move(d);
        return 0;
    }
    DialogData* d = ExtraOf<DialogData>(hwnd);
    if (d && d->proc) {
        // Copied: the procedure may end and destroy the dialog.
        DialogHandler proc = d->proc;
        BOOL r = proc(hwnd, msg, wParam, lParam);
        if (msg == WM_CTLCOLOR && r) return r;
        // A handled WM_NCDESTROY still goes on, because DefDialogProc frees the owned font there.
        if (r && msg != WM_NCDESTROY) return r;
        if (!IsWindow(hwnd)) return 0;
    }
    return DefDialogProc(hwnd, msg, wParam, lParam);
}

HWND CreateDialogWindow(LONG style, const char* caption, const RECT& frame, HWND owner, DialogHandler proc,
                        HFONT font, bool ownsFont) {
    DialogSetup setup{std::move(proc), font, ownsFont};
    // WS_VISIBLE is removed so the dialog stays hidden until its controls exist and it is shown.
    HWND dlg = CreateWindow(kDialogClass, caption, (style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP, frame.left,
                            frame.top, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, nullptr,
                            &setup);
    // Ownership of the font passes in with the call, so a failed creation has to free it here.
    if (!dlg && ownsFont) DeleteObject(font);
    return dlg;
}

static RECT PlaceDialog(const res::DialogTemplate& t, LONG style, HWND owner, int bx, int by) {
    Window probe;
    probe.style = (style & ~WS_CHILD) | WS_POPUP;
    Frame f = FrameOf(probe);
    int cw = t.cx * bx / 4, ch = t.cy * by / 8;
    int w = cw + f.left + f.right, h = ch + f.top + f.caption + f.bottom;
    POINT o{0, 0};
    if (owner) ClientToScreen(owner, &o);
    int x = o.x + t.x * bx / 4, y = o.y + t.y * by / 8;
    return KeptOnScreen(RECT{x, y, x + w, y + h}, SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

HWND CreateDialogFromTemplate(HINSTANCE inst, const res::DialogTemplate& t, HWND owner, DLGPROC proc,
                              LPARAM param) {
    bool owns = false;
    HFONT font = TemplateFont(t, owns);
    int bx = 4, by = 8;
    BaseUnits(font, bx, by);
    RECT frame = PlaceDialog(t, t.style, owner, bx, by);
    DialogHandler handler;
    // A null procedure leaves the handler empty, which DialogWndProc tests for; messages then go
    // straight to the defaults.
    if (proc) handler = proc;
    HWND dlg = CreateDialogWindow(t.style, t.caption.c_str(), frame, owner, handler, font, owns);
    if (!dlg) return nullptr;
    for (const res::DialogItem& it : t.items) {
        int x = it.x * bx / 4, y = it.y * by / 8;
        int w = it.cx * bx / 4, h = it.cy * by / 8;
        // A child's menu argument carries its id, cut to 16 bits, so -1 becomes 0xFFFF.
        HWND c = CreateWindow(it.className.c_str(), it.text.c_str(), (it.style | WS_CHILD) & ~WS_POPUP, x, y, w, h,
                              dlg, HandleFromValue<HMENU>(static_cast<uintptr_t>(static_cast<WORD>(it.id))), inst,
                              nullptr);
        if (c) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    InitDialog(dlg, param);
    // The WM_INITDIALOG handler may have destroyed the dialog, in which case its handle must not
    // be returned.
    return IsWindow(dlg) ? dlg : nullptr;
}

void InitDialog(HWND dlg, LPARAM param) {
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT r = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // Looked up after the message, since the handler may have destroyed the window and its data.
    DialogData* d = ExtraOf<DialogData>(dlg);
    if (!d) return;
    // The focus is merely recorded here; RestoreFocus applies it when the dialog is activated. On
    // a FALSE answer, a focus the handler set inside the dialog is kept.
    if (r && first) d->lastFocus = first;
    else if (!r && GetFocus() && IsWithin(GetFocus(), dlg)) d->lastFocus = GetFocus();
}

}  // namespace user

BOOL MapDialogRect(HWND dlg, RECT* rc) {
    user::DialogData* d = user::ExtraOf<user::DialogData>(dlg);
    if (!d || !rc) return FALSE;
    // Converts dialog units to pixels in place: 40 across at base 7 gives 70.
    rc->left = rc->left * d->baseX / 4;
    rc->right = rc->right * d->baseX / 4;
    rc->top = rc->top * d->baseY / 8;
    rc->bottom = rc->bottom * d->baseY / 8;
    return TRUE;
}
