// The edit control: one line of text with a caret and a selection, by keys and
// mouse.
#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

struct EditData : BorderedData {
    size_t caret = 0;
    size_t anchor = 0;  // the other end of the selection
    int scroll = 0;     // pixels of text hidden at the left
    size_t limit = 30000;
    bool selecting = false;
};

EditData* Data(HWND hwnd) { return ExtraOf<EditData>(hwnd); }
// Edits through this reference change the control's text directly. The window must exist, as the
// result of Find is dereferenced at once.
std::string& Text(HWND hwnd) { return Find(hwnd)->text; }

// The border takes two pixels on each side and the margin two more at left and right: a bordered
// client 100 wide leaves 4 to 96.
RECT TextArea(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (Data(hwnd)->border) InflateRect(&rc, -2, -2);
    InflateRect(&rc, -2, 0);
    return rc;
}

int WidthOf(HWND hwnd, size_t n) {
    // A context of its own lets this run outside painting, for instance while handling a key or a
    // click.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectControlFont(hwnd, ic);
    int w = n ? static_cast<int>(LOWORD(GetTextExtent(ic, Text(hwnd).c_str(), static_cast<int>(n)))) : 0;
    SelectObject(ic, old);
    DeleteDC(ic);
    return w;
}

// Keeps the caret inside the visible part of the text.
void ScrollToCaret(HWND hwnd) {
    EditData* d = Data(hwnd);
    RECT a = TextArea(hwnd);
    int x = WidthOf(hwnd, d->caret);
    // One pixel is held back for the caret line. With an area 92 wide, width is 91; a caret at x =
    // 120 sets scroll to 29 and is drawn in the last column.
    int width = a.right - a.left - 1;
    if (x - d->scroll > width) d->scroll = x - width;
    if (x < d->scroll) d->scroll = x;
}

void Redraw(HWND hwnd) {
    ScrollToCaret(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Paint(HWND hwnd, HDC hdc) {
    EditData* d = Data(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (d->border) DrawSunken(hdc, rc);
    RECT inner = rc;
    if (d->border) InflateRect(&inner, -2, -2);
    // Must come before the text is drawn, because the parent may set the text colours in this DC.
    // The gray for a disabled field comes later and so overrides them.
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &inner, bg);
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    RECT a = TextArea(hwnd);
    // Scrolled text starts left of the area, so clipping keeps it off the border.
    IntersectClipRect(hdc, inner.left, inner.top, inner.right, inner.bottom);
    const std::string& t = Text(hwnd);
    int h = FontLineHeight(Find(hwnd)->font);
    int y = a.top + (a.bottom - a.top - h) / 2;
    int x = a.left - d->scroll;
    int mode = SetBkMode(hdc, TRANSPARENT);
    bool enabled = IsWindowEnabled(hwnd);
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    TextOut(hdc, x, y, t.c_str(), static_cast<int>(t.size()));
    bool focused = GetFocus() == hwnd;
    size_t s0 = std::min(d->caret, d->anchor), s1 = std::max(d->caret, d->anchor);
    // The selected part is painted again over the text already drawn: caret 2 and anchor 5 give s0
    // = 2 and s1 = 5, so three bytes are redrawn from offset 2.
    if (focused && s0 != s1) {
        RECT sel{x + WidthOf(hwnd, s0), y, x + WidthOf(hwnd, s1), y + h};
        FillSolid(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF oldText = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(hdc, sel.left, y, t.c_str() + s0, static_cast<int>(s1 - s0));
        SetTextColor(hdc, oldText);
    }
    // The caret is part of the picture, which is why gaining or losing focus has to redraw.
    if (focused) VLine(hdc, x + WidthOf(hwnd, d->caret), y, y + h, kInkColor);
    SetBkMode(hdc, mode);
    SelectObject(hdc, old);
}

void Changed(HWND hwnd) {
    Redraw(hwnd);
    Notify(hwnd, EN_CHANGE);
}

// Returns false when nothing is selected, which tells Backspace and Delete to remove a single
// character instead. In "abcdef", caret 5 and anchor 2 remove "cde" and leave both at 2.
bool DeleteSelection(HWND hwnd) {
    EditData* d = Data(hwnd);
    size_t s0 = std::min(d->caret, d->anchor), s1 = std::max(d->caret, d->anchor);
    if (s0 == s1) return false;
    Text(hwnd).erase(s0, s1 - s0);
    d->caret = d->anchor = s0;
    return true;
}

void Char(HWND hwnd, WPARAM ch) {
    EditData* d = Data(hwnd);
    std::string& t = Text(hwnd);
    if (ch == VK_BACK) {
        if (!DeleteSelection(hwnd) && d->caret > 0) {
            t.erase(--d->caret, 1);
            d->anchor = d->caret;
        }
        Changed(hwnd);
        return;
    }
    if (ch < ' ' || ch > 0xFF) return;
    // Deleting before the limit test lets a typed character replace a selection in a field that is
    // exactly full.
    DeleteSelection(hwnd);
    if (t.size() >= d->limit) {
        MessageBeep(0);
        return;
    }
    t.insert(d->caret++, 1, static_cast<char>(ch));
    d->anchor = d->caret;
    Changed(hwnd);
}

void KeyDown(HWND hwnd, WPARAM vk) {
    EditData* d = Data(hwnd);
    std::string& t = Text(hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    size_t c = d->caret;
    switch (vk) {
    case VK_LEFT: c = c > 0 ? c - 1 : 0; break;
    case VK_RIGHT: c = std::min(c + 1, t.size()); break;
    case VK_HOME: c = 0; break;
    case VK_END: c = t.size(); break;
    case VK_DELETE:
        if (!DeleteSelection(hwnd) && c < t.size()) t.erase(c, 1);
        Changed(hwnd);
        return;
    case VK_UP:
    case VK_DOWN:
        // An edit field of a combo box moves the combo's list.
        if (IsClass(GetParent(hwnd), "combobox")) SendMessage(GetParent(hwnd), WM_KEYDOWN, vk, 0);
        return;
    default: return;
    }
    d->caret = c;
    // Without Shift the anchor follows the caret and the selection ends. With Shift it stays:
    // anchor 2, caret 4 and the right arrow select 2 to 5.
    if (!shift) d->anchor = c;
    Redraw(hwnd);
}

// Returns the offset nearest to x by comparing with the middle of each character. For one spanning
// 10 to 18 the middle is 14, so 13 falls before it and 14 after it. Beyond the last middle the
// result is the text length.
size_t CharAt(HWND hwnd, int x) {
    EditData* d = Data(hwnd);
    int px = x - TextArea(hwnd).left + d->scroll;
    size_t n = Text(hwnd).size();
    for (size_t i = 0; i < n; ++i)
        if ((WidthOf(hwnd, i) + WidthOf(hwnd, i + 1)) / 2 > px) return i;
    return n;
}

void SetSel(HWND hwnd, LPARAM lParam) {
    EditData* d = Data(hwnd);
    size_t n = Text(hwnd).size();
    // The low word is the anchor and the high word the caret, both cut to the text length: 0 and
    // 0xFFFF on a text of 12 select all of it.
    d->anchor = std::min<size_t>(LOWORD(lParam), n);
    d->caret = std::min<size_t>(HIWORD(lParam), n);
    Redraw(hwnd);
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        AttachBordered(hwnd, std::make_unique<EditData>());
        return 0;
    }
    EditData* d = Data(hwnd);
    if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: PaintControl(hwnd, Paint); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        Notify(hwnd, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        SetCapture(hwnd);
        d->selecting = true;
        d->caret = d->anchor = CharAt(hwnd, static_cast<short>(LOWORD(lParam)));
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (d->selecting) {
            d->caret = CharAt(hwnd, static_cast<short>(LOWORD(lParam)));
            Redraw(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        d->selecting = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Char(hwnd, wParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(std::min(d->caret, d->anchor)), static_cast<WORD>(std::max(d->caret, d->anchor)));
    case EM_SETSEL: SetSel(hwnd, lParam); return 0;
    case EM_LIMITTEXT: d->limit = wParam ? wParam : 30000; return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        d->caret = d->anchor = 0;
        d->scroll = 0;
        Redraw(hwnd);
        return r;
    }
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
