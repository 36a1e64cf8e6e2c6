// The static control: left, centred and right text, frames and rectangles.
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

// How a static style draws: text with a format, or a frame or rectangle in a colour.
struct StaticLook {
    bool text;
    // DrawText flags, used for text looks and otherwise 0.
    UINT format;
    bool frame;
    // A stock object index for the shapes; -1 means nothing is drawn.
    int brush;
};

StaticLook LookOf(LONG style) {
    UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    // The low five bits hold the kind of control; flags such as SS_NOPREFIX lie above them and
    // must be masked off before the comparison.
    switch (style & 0x1F) {
    case SS_CENTER: return {true, DT_CENTER | DT_WORDBREAK | prefix, false, 0};
    case SS_RIGHT: return {true, DT_RIGHT | DT_WORDBREAK | prefix, false, 0};
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return {true, DT_LEFT | DT_SINGLELINE | prefix, false, 0};
    case SS_BLACKRECT: return {false, 0, false, BLACK_BRUSH};
    case SS_GRAYRECT: return {false, 0, false, GRAY_BRUSH};
    case SS_WHITERECT: return {false, 0, false, WHITE_BRUSH};
    case SS_BLACKFRAME: return {false, 0, true, BLACK_BRUSH};
    case SS_GRAYFRAME: return {false, 0, true, GRAY_BRUSH};
    case SS_WHITEFRAME: return {false, 0, true, WHITE_BRUSH};
    case SS_ICON: return {false, 0, false, -1};
    // Plain left-aligned text, and any kind not listed above, ends here.
    default: return {true, DT_LEFT | DT_WORDBREAK | prefix, false, 0};
    }
}

void Paint(HWND hwnd, HDC hdc) {
    Window* w = Find(hwnd);
    StaticLook look = LookOf(w->style);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (!look.text) {
        if (look.brush < 0) return;
        if (look.frame)
            FrameRect(hdc, &rc, GetStockObject(look.brush));
        else
            FillRect(hdc, &rc, GetStockObject(look.brush));
        return;
    }
    // The parent may choose the colours and brush, so this comes before the fill and the text.
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &rc, bg);
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    // The background is already filled, so the text is drawn without its own box behind it. The
    // old mode and font go back afterwards.
    int mode = SetBkMode(hdc, TRANSPARENT);
    if (IsWindowEnabled(hwnd))
        DrawText(hdc, w->text.c_str(), -1, &rc, look.format);
    else
        DrawGrayText(hdc, w->text.c_str(), rc, look.format);
    SetBkMode(hdc, mode);
    SelectObject(hdc, old);
}

}  // namespace

bool IsHollowFrame(HWND hwnd) {
    Window* w = Find(hwnd);
    // The class is checked before the style is interpreted, since other classes use the same low
    // bits for their own kinds.
    return w && IsClass(hwnd, "static") && LookOf(w->style).frame;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_PAINT: PaintControl(hwnd, Paint); return 0;
    // A dialog seeing this code passes the label's mnemonic on to the next usable control.
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
