// The button control: push, default push, check, radio and owner-drawn buttons,
// drawn and driven by mouse and keyboard.
#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

// The two flags differ while the mouse is dragged off a held button: tracking stays true and
// pressed turns false, so coming back pushes it in again and letting go outside gives no click.
struct ButtonData : WindowExtra {
    UINT check = BST_UNCHECKED;
    bool pressed = false;   // drawn pushed in
    bool tracking = false;  // the mouse or the space bar holds it
};

// Which look and behaviour a button style has.
struct ButtonKind {
    bool push, check, radio, group, ownerDraw, automatic;
};

// Only the low four style bits choose the kind, and a value without a case of its own acts as a
// plain push button.
ButtonKind KindOf(LONG style) {
    switch (style & 0x0F) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return {true, false, false, false, false, false};
    case BS_CHECKBOX:
    case BS_3STATE: return {false, true, false, false, false, false};
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE: return {false, true, false, false, false, true};
    case BS_RADIOBUTTON: return {false, false, true, false, false, false};
    case BS_AUTORADIOBUTTON: return {false, false, true, false, false, true};
    case BS_GROUPBOX: return {false, false, false, true, false, false};
    case BS_OWNERDRAW: return {false, false, false, false, true, false};
    default: return {true, false, false, false, false, false};
    }
}

ButtonData* Data(HWND hwnd) { return ExtraOf<ButtonData>(hwnd); }
LONG Style(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// The item state is read at the time of the call, so d->pressed and the focus must already have
// their new values when this runs.
void SendDrawItem(HWND hwnd, HDC hdc, UINT action) {
    ButtonData* d = Data(hwnd);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = action;
    if (d->pressed) dis.itemState |= ODS_SELECTED;
    if (GetFocus() == hwnd) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

// A push button looks default when it has the focus, or when it is the
// dialog's default button and no other push button has the focus.
bool LooksDefault(HWND hwnd) {
    HWND f = GetFocus();
    if (f == hwnd) return true;
    if ((Style(hwnd) & 0x0F) != BS_DEFPUSHBUTTON) return false;
    return !(f && GetParent(f) == GetParent(hwnd) && IsClass(f, "button") &&
             KindOf(GetWindowLong(f, GWL_STYLE)).push);
}

void DrawLabel(HWND hwnd, HDC hdc, RECT rc, UINT fmt, bool focusMark) {
    Window* w = Find(hwnd);
    const char* text = w->text.c_str();
    if (IsWindowEnabled(hwnd))
        DrawText(hdc, text, -1, &rc, fmt);
    else
        DrawGrayText(hdc, text, rc, fmt);
    if (focusMark && GetFocus() == hwnd && !w->text.empty()) {
        RECT m = rc;
        // DT_CALCRECT draws nothing and only shrinks m to the size of the text, which the focus
        // rectangle is then built around. With a 20 pixel high rc and 13 pixel high text, y is
        // rc.top + 3.
        DrawText(hdc, text, -1, &m, fmt | DT_CALCRECT);
        int h = m.bottom - m.top, wd = m.right - m.left;
        int x = (fmt & DT_CENTER) ? rc.left + (rc.right - rc.left - wd) / 2 : rc.left;
        int y = rc.top + (rc.bottom - rc.top - h) / 2;
        RECT f{x - 2, y, x + wd + 2, y + h};
        DrawFocusRect(hdc, &f);
    }
}

void DrawPush(HWND hwnd, HDC hdc, RECT rc) {
    ButtonData* d = Data(hwnd);
    FrameRect(hdc, &rc, GetStockObject(BLACK_BRUSH));
    InflateRect(&rc, -1, -1);
    if (LooksDefault(hwnd)) {
        // A second frame one pixel further in makes the outline two pixels thick. Shrinking rc
        // again keeps the bevel and the label inside it.
        FrameRect(hdc, &rc, GetStockObject(BLACK_BRUSH));
        InflateRect(&rc, -1, -1);
    }
    if (d->pressed) {
        HLine(hdc, rc.left, rc.right, rc.top, kShadowColor);
        VLine(hdc, rc.left, rc.top, rc.bottom, kShadowColor);
    } else {
        // The bevel is two pixels deep, and i = 1 repeats each line one pixel further in. Light
        // lines stop one pixel short, which leaves the top right and bottom left corners to the
        // shadow.
        for (int i = 0; i < 2; ++i) {
            HLine(hdc, rc.left + i, rc.right - 1 - i, rc.top + i, kLightColor);
            VLine(hdc, rc.left + i, rc.top + i, rc.bottom - 1 - i, kLightColor);
            HLine(hdc, rc.left + i, rc.right - i, rc.bottom - 1 - i, kShadowColor);
            VLine(hdc, rc.right - 1 - i, rc.top + i, rc.bottom - i, kShadowColor);
        }
    }
    RECT text = rc;
    // The label moves with the face, one pixel right and down while pressed.
    if (d->pressed) OffsetRect(&text, 1, 1);
    DrawLabel(hwnd, hdc, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, true);
}

// Each string is one row of pixels and each letter one pixel. The sizes are fixed by DrawMark: 13
// by 13 for the box and 12 by 12 for the radio circle, so a changed pattern needs the numbers
// there changed too.
const std::vector<const char*> kCheckBox = {
    "DDDDDDDDDDDDW", "DKKKKKKKKKKLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW",
    "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DKwwwwwwwwwLW", "DLLLLLLLLLLLW",
    "WWWWWWWWWWWWW"};
const std::vector<const char*> kCheckMark = {
    ".........", "........K", ".......KK", "K.....KKK", "KK...KKK.", "KKK.KKK..", ".KKKKK...", "..KKK....",
    "...K.....",
};
const std::vector<const char*> kRadio = {
    "....DDDD....", "..DDKKKKDD..", ".DKKwwwwKKW.", ".DKwwwwwwLW.", "DKwwwwwwwwLW", "DKwwwwwwwwLW",
    "DKwwwwwwwwLW", "DKwwwwwwwwLW", ".DKwwwwwwLW.", ".DLLwwwwLLW.", "..WWLLLLWW..", "....WWWW....",
};
const std::vector<const char*> kRadioDot = {".KK.", "KKKK", "KKKK", ".KK."};

void DrawMark(HWND hwnd, HDC hdc, RECT rc, bool radio) {
    ButtonData* d = Data(hwnd);
    int size = radio ? 12 : 13;
    int x = rc.left, y = rc.top + (rc.bottom - rc.top - size) / 2;
    // 'w' marks the inside: white, or gray while pressed or disabled.
    COLORREF inside = (d->pressed || !IsWindowEnabled(hwnd)) ? kFaceColor : kLightColor;
    const auto& shape = radio ? kRadio : kCheckBox;
    DrawPattern(hdc, x, y, shape);
    // The rows are C strings, so the inner loop ends at the terminating zero. This pass follows
    // DrawPattern because the inside colour depends on the button's state and not on the pattern.
    for (size_t r = 0; r < shape.size(); ++r)
        for (int c = 0; shape[r][c]; ++c)
            if (shape[r][c] == 'w') SetPixel(hdc, x + c, y + static_cast<int>(r), inside);
    // The offsets centre the mark: (13 - 9) / 2 = 2 for the check mark and (12 - 4) / 2 = 4 for
    // the dot. Every nonzero check value draws the same mark.
    if (d->check) DrawPattern(hdc, radio ? x + 4 : x + 2, radio ? y + 4 : y + 2, radio ? kRadioDot : kCheckMark);
    RECT text{rc.left + size + 5, rc.top, rc.right, rc.bottom};
    DrawLabel(hwnd, hdc, text, DT_SINGLELINE | DT_VCENTER, true);
}

void DrawGroup(HWND hwnd, HDC hdc, RECT rc) {
    Window* w = Find(hwnd);
    int h = FontLineHeight(w->font);
    // The frame starts half a text line down, so that its top edge runs through the middle of the
    // caption.
    RECT frame{rc.left, rc.top + h / 2, rc.right, rc.bottom};
    FrameRect(hdc, &frame, GetStockObject(GRAY_BRUSH));
    RECT light{frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1};
    // The light frame is the dark one moved by one pixel. Without the limits its right and bottom
    // edges would fall outside the client area.
    light.right = std::min(light.right, rc.right);
    light.bottom = std::min(light.bottom, rc.bottom);
    FrameRect(hdc, &light, GetStockObject(WHITE_BRUSH));
    if (w->text.empty()) return;
    RECT t{rc.left + 8, rc.top, rc.right - 8, rc.top + h};
    RECT m = t;
    DrawText(hdc, w->text.c_str(), -1, &m, DT_SINGLELINE | DT_CALCRECT);
    // The caption's measured width plus two pixels on each side is filled with the background
    // first, which interrupts the frame line behind the text.
    RECT gap{t.left - 2, t.top, m.right + 2, t.bottom};
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
    FillRect(hdc, &gap, bg);
    DrawLabel(hwnd, hdc, t, DT_SINGLELINE, false);
}

void Paint(HWND hwnd, HDC hdc) {
    ButtonKind k = KindOf(Style(hwnd));
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (k.ownerDraw) {
        SendDrawItem(hwnd, hdc, ODA_DRAWENTIRE);
        return;
    }
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
    FillRect(hdc, &rc, k.push ? GetStockObject(LTGRAY_BRUSH) : bg);
    // Must follow ControlColor, whose handler may set its own text colour in the DC; push buttons
    // use the system colour regardless.
    if (k.push) SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    int mode = SetBkMode(hdc, TRANSPARENT);
    if (k.push)
        DrawPush(hwnd, hdc, rc);
    else if (k.check || k.radio)
        DrawMark(hwnd, hdc, rc, k.radio);
    else if (k.group)
        DrawGroup(hwnd, hdc, rc);
    SetBkMode(hdc, mode);
    SelectObject(hdc, oldFont);
}

// A change of the pressed state: owner-draw buttons are told at once.
void SetPressed(HWND hwnd, bool pressed) {
    ButtonData* d = Data(hwnd);
    // Repeated mouse moves over a held button end here, so an owner-draw parent gets one
    // ODA_SELECT per real change.
    if (d->pressed == pressed) return;
    d->pressed = pressed;
    if (KindOf(Style(hwnd)).ownerDraw) {
        HDC hdc = GetDC(hwnd);
        SendDrawItem(hwnd, hdc, ODA_SELECT);
        ReleaseDC(hwnd, hdc);
    } else {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void FocusChanged(HWND hwnd) {
    if (KindOf(Style(hwnd)).ownerDraw) {
        HDC hdc = GetDC(hwnd);
        SendDrawItem(hwnd, hdc, ODA_FOCUS);
        ReleaseDC(hwnd, hdc);
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    // The dialog's default button gives up or takes back its heavy outline.
    if (HWND def = DefaultPushButton(GetParent(hwnd)); def && def != hwnd) InvalidateRect(def, nullptr, FALSE);
}

void SetCheck(HWND hwnd, UINT check) {
    ButtonData* d = Data(hwnd);
    if (d->check == check) return;
    d->check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The coordinates are signed, because a captured mouse can be left of or above the button: a
    // low word of 0xFFFB means x = -5.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&rc, p);
}

LRESULT DlgCode(HWND hwnd) {
    ButtonKind k = KindOf(Style(hwnd));
    if (k.group) return DLGC_STATIC;
    if (k.radio) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (k.push) return DLGC_BUTTON | ((Style(hwnd) & 0x0F) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    return DLGC_BUTTON;
}

// Ends a press, with a click only if the button was still pushed in. The state is cleared and the
// capture given up before ClickButton, so the parent's handler sees a button at rest. The click
// comes last because that handler may destroy the window, and d is not used after it.
void Release(HWND hwnd, bool click) {
    ButtonData* d = Data(hwnd);
    if (!d->tracking) return;
    d->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    bool wasPressed = d->pressed;
    SetPressed(hwnd, false);
    if (click && wasPressed) ClickButton(hwnd);
}

}  // namespace

void ClickButton(HWND hwnd) {
    ButtonData* d = Data(hwnd);
    if (!d) return;
    ButtonKind k = KindOf(Style(hwnd));
    if (k.group) return;
    if (k.check && k.automatic) SetCheck(hwnd, d->check ? BST_UNCHECKED : BST_CHECKED);
    if (k.radio && k.automatic) {
        // The others are cleared before this one is set. With A checked in a group of A, B and C,
        // a click on C clears A, leaves B without a repaint since its value does not change, and
        // then checks C. Only automatic radio buttons take part.
        for (HWND other : DialogGroup(GetParent(hwnd), hwnd))
            if (other != hwnd && IsClass(other, "button") && (GetWindowLong(other, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON)
                SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
        SetCheck(hwnd, BST_CHECKED);
    }
    // Sent last, so a handler that asks for the check state gets the new one.
    Notify(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (msg == WM_CREATE) {
        w->extra = std::make_unique<ButtonData>();
        return 0;
    }
    ButtonData* d = Data(hwnd);
    // Messages that arrive before WM_CREATE has attached the data get the default handling.
    if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: PaintControl(hwnd, Paint); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus abandons a press without a click.
        if (msg == WM_KILLFOCUS) Release(hwnd, false);
        FocusChanged(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (KindOf(Style(hwnd)).group) return 0;
        SetFocus(hwnd);
        SetCapture(hwnd);
        d->tracking = true;
        SetPressed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // A press by the space bar takes no capture, so mouse moves leave it alone.
        if (d->tracking && GetCapture() == hwnd) SetPressed(hwnd, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: Release(hwnd, Inside(hwnd, lParam)); return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; tracking lets only the first one start the press.
        if (wParam == VK_SPACE && !d->tracking && !KindOf(Style(hwnd)).group) {
            d->tracking = true;
            SetPressed(hwnd, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) Release(hwnd, true);
        return 0;
    case WM_GETDLGCODE: return DlgCode(hwnd);
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK: SetCheck(hwnd, static_cast<UINT>(wParam)); return 0;
    // Bit 4 is pressed and bit 8 is focus, so a checked button held down with the focus answers 1
    // + 4 + 8 = 13.
    case BM_GETSTATE: return d->check | (d->pressed ? 4 : 0) | (GetFocus() == hwnd ? 8 : 0);
    case BM_SETSTATE: SetPressed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Only the low word holds button styles. The high word, with bits such as WS_VISIBLE and
        // WS_CHILD, is kept.
        w->style = (w->style & ~0xFFFF) | static_cast<LONG>(wParam & 0xFFFF);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
