// What the controls share: notifying the parent, asking it for colours, the
// control's font and line height, the border a control draws itself.
#include <cctype>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

void Notify(HWND ctl, WORD code) {
    HWND parent = GetParent(ctl);
    // SendMessage returns only after the parent has handled the code, so the parent may already
    // have changed the control by then. Only the low 16 bits of the handle value fit beside the
    // code.
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(ctl)),
                MAKELPARAM(static_cast<WORD>(HandleValue(ctl)), code));
}

HBRUSH ControlColor(HWND ctl, HDC hdc, WORD type) {
    HWND parent = GetParent(ctl);
    LRESULT r = SendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(hdc),
                            MAKELPARAM(static_cast<WORD>(HandleValue(ctl)), type));
    // A zero answer means the parent gave no brush, so the default handling chooses one.
    if (!r) r = DefWindowProc(ctl, WM_CTLCOLOR, reinterpret_cast<WPARAM>(hdc),
                              MAKELPARAM(static_cast<WORD>(HandleValue(ctl)), type));
    return HandleFromValue<HBRUSH>(static_cast<uintptr_t>(r));
}

// The caller must select the returned object back before it deletes or releases the DC.
HGDIOBJ SelectControlFont(HWND ctl, HDC hdc) {
    Window* w = Find(ctl);
    HFONT f = (w && w->font) ? w->font : GetStockObject(SYSTEM_FONT);
    return SelectObject(hdc, f);
}

int FontLineHeight(HFONT font) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    SelectObject(ic, old);
    DeleteDC(ic);
    // tm starts zeroed, so if no metrics are filled in the height falls back to 13 instead of
    // zero.
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// lowerName must be in lower case, because only the class name is folded. Both strings must end
// together: "edit" against a class "EditBox" stops at i = 4 and gives false.
bool IsClass(HWND hwnd, const char* lowerName) {
    Window* w = Find(hwnd);
    if (!w || !w->cls) return false;
    const std::string& n = w->cls->name;
    size_t i = 0;
    for (; i < n.size() && lowerName[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(n[i])) != lowerName[i]) return false;
    return i == n.size() && !lowerName[i];
}

bool AttachBordered(HWND hwnd, std::unique_ptr<BorderedData> data) {
    Window* w = Find(hwnd);
    if (!w) return false;
    data->border = (w->style & WS_BORDER) != 0;
    w->style &= ~WS_BORDER;
    w->extra = std::move(data);
    return true;
}

void FillSolid(HDC hdc, const RECT& rc, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &rc, b);
    DeleteObject(b);
}

void HLine(HDC hdc, int x0, int x1, int y, COLORREF c) { FillSolid(hdc, RECT{x0, y, x1, y + 1}, c); }
void VLine(HDC hdc, int x, int y0, int y1, COLORREF c) { FillSolid(hdc, RECT{x, y0, x + 1, y1}, c); }

void DrawRaised(HDC hdc, const RECT& r, bool pressed) {
    if (pressed) {
        HLine(hdc, r.left, r.right, r.top, kShadowColor);
        VLine(hdc, r.left, r.top, r.bottom, kShadowColor);
        return;
    }
    // The light lines stop one pixel short so the ink lines own the far corners: in a box from 0
    // to 10, light covers x 0 to 8 and ink takes column 9.
    HLine(hdc, r.left, r.right - 1, r.top, kLightColor);
    VLine(hdc, r.left, r.top, r.bottom - 1, kLightColor);
    HLine(hdc, r.left, r.right, r.bottom - 1, kInkColor);
    VLine(hdc, r.right - 1, r.top, r.bottom, kInkColor);
    HLine(hdc, r.left + 1, r.right - 1, r.bottom - 2, kShadowColor);
    VLine(hdc, r.right - 2, r.top + 1, r.bottom - 1, kShadowColor);
}

void DrawSunken(HDC hdc, const RECT& r) {
    HLine(hdc, r.left, r.right, r.top, kShadowColor);
    VLine(hdc, r.left, r.top, r.bottom, kShadowColor);
    HLine(hdc, r.left + 1, r.right - 1, r.top + 1, kInkColor);
    VLine(hdc, r.left + 1, r.top + 1, r.bottom - 1, kInkColor);
    // Drawn after the shadow lines, so the top right and bottom left corner pixels end up light.
    HLine(hdc, r.left, r.right, r.bottom - 1, kLightColor);
    VLine(hdc, r.right - 1, r.top, r.bottom, kLightColor);
    HLine(hdc, r.left + 1, r.right - 1, r.bottom - 2, kFaceColor);
    VLine(hdc, r.right - 2, r.top + 1, r.bottom - 1, kFaceColor);
}

void DrawArrow(HDC hdc, const RECT& rc, bool up, bool enabled) {
    int cx = (rc.left + rc.right) / 2;
    int cy = (rc.top + rc.bottom) / 2;
    COLORREF c = enabled ? kInkColor : kShadowColor;
    for (int i = 0; i < 4; ++i) {
        // Rows are 1, 3, 5 and 7 pixels wide. Pointing up, the tip is at cy - 2 and the base at cy
        // + 1; pointing down, the two swap.
        int y = up ? cy - 2 + i : cy + 1 - i;
        HLine(hdc, cx - i, cx + i + 1, y, c);
    }
}

void DrawGrayText(HDC hdc, const char* text, RECT rc, UINT format) {
    int mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old = SetTextColor(hdc, kLightColor);
    RECT shadow = rc;
    OffsetRect(&shadow, 1, 1);
    // The shadow goes first so that the gray text covers it where they overlap; the transparent
    // mode keeps the second pass from wiping out the first.
    DrawText(hdc, text, -1, &shadow, format);
    SetTextColor(hdc, kShadowColor);
    DrawText(hdc, text, -1, &rc, format);
    SetTextColor(hdc, old);
    SetBkMode(hdc, mode);
}

void DrawPattern(HDC hdc, int x, int y, const std::vector<const char*>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; rows[r][c]; ++c) {
            COLORREF col;
            switch (rows[r][c]) {
            case 'K': col = kInkColor; break;
            case 'D': col = kShadowColor; break;
            case 'L': col = kFaceColor; break;
            case 'W': col = kLightColor; break;
            // This continues the column loop, so SetPixel is skipped and the pixel keeps its
            // colour.
            default: continue;
            }
            SetPixel(hdc, x + c, y + static_cast<int>(r), col);
        }
    }
}

void PaintControl(HWND hwnd, void (*paint)(HWND, HDC)) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
}

LRESULT ControlDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    // Claims the background as erased, since the painter fills it itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(w->font));
    case WM_SETFONT:
        // Only the handle is kept and the previous font is not deleted, so the font must outlive
        // its use here.
        w->font = HandleFromValue<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
