// MessageBox: a small dialog of the layer's own with its icon, its text and its
// buttons.
#include <algorithm>
#include <map>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/on_screen.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 8;

enum class Icon { None, Exclamation, Question };

// Icon bits other than these two show no icon, and no room is kept for one.
Icon IconOf(UINT style) {
    switch (style & 0xF0) {
    case MB_ICONEXCLAMATION: return Icon::Exclamation;
    case MB_ICONQUESTION: return Icon::Question;
    default: return Icon::None;
    }
}

void DrawExclamation(HDC hdc, int x0, int y0) {
    // A yellow warning triangle with a black outline and mark.
    for (int y = 2; y < 30; ++y) {
        // The half-width grows from 0 at y = 2 to 27 * 15 / 28 = 14 at y = 29.
        int half = (y - 2) * 15 / 28;
        HLine(hdc, x0 + 16 - half, x0 + 17 + half, y0 + y, y == 29 ? RGB(0, 0, 0) : RGB(255, 255, 0));
        SetPixel(hdc, x0 + 16 - half, y0 + y, RGB(0, 0, 0));
        SetPixel(hdc, x0 + 16 + half, y0 + y, RGB(0, 0, 0));
    }
    FillSolid(hdc, RECT{x0 + 15, y0 + 10, x0 + 18, y0 + 22}, RGB(0, 0, 0));
    FillSolid(hdc, RECT{x0 + 15, y0 + 24, x0 + 18, y0 + 27}, RGB(0, 0, 0));
}

void DrawQuestion(HDC hdc, int x0, int y0) {
    // A white disc with a black rim and a blue question mark.
    for (int y = 0; y < kIcon; ++y) {
        for (int x = 0; x < kIcon; ++x) {
            // Doubled coordinates put the centre between pixels 15 and 16: x = 0 gives -31 and x =
            // 31 gives 31. The limits 26 and 30 are thus radii of 13 and 15 pixels.
            int dx = 2 * x - 31, dy = 2 * y - 31;
            int r2 = dx * dx + dy * dy;
            if (r2 <= 26 * 26) SetPixel(hdc, x0 + x, y0 + y, RGB(255, 255, 255));
            else if (r2 <= 30 * 30) SetPixel(hdc, x0 + x, y0 + y, RGB(0, 0, 0));
        }
    }
    HFONT f = CreateFontForHeight(22, TRUE, FALSE);
    HGDIOBJ old = SelectObject(hdc, f);
    int mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF c = SetTextColor(hdc, RGB(0, 0, 128));
    RECT rc{x0, y0, x0 + kIcon, y0 + kIcon};
    DrawText(hdc, "?", 1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(hdc, c);
    SetBkMode(hdc, mode);
    // The font must leave the DC before it can be deleted.
    SelectObject(hdc, old);
    DeleteObject(f);
}

struct Box {
    std::string text;
    Icon icon = Icon::None;
    bool cancel = false;
    RECT textRect{};
};

void Paint(HWND hwnd, const Box& box) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) {
        if (box.icon == Icon::Exclamation) DrawExclamation(hdc, kMargin, kMargin);
        if (box.icon == Icon::Question) DrawQuestion(hdc, kMargin, kMargin);
        HGDIOBJ old = SelectObject(hdc, Find(hwnd)->font);
        int mode = SetBkMode(hdc, TRANSPARENT);
        // A copy, since DrawText takes a rectangle it may change. The flags match those in
        // MeasureText, so the lines break as measured.
        RECT rc = box.textRect;
        DrawText(hdc, box.text.c_str(), -1, &rc, DT_WORDBREAK | DT_NOPREFIX);
        SetBkMode(hdc, mode);
        SelectObject(hdc, old);
    }
    EndPaint(hwnd, &ps);
}

BOOL BoxProc(const Box& box, HWND hwnd, UINT msg, WPARAM wParam) {
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_PAINT: Paint(hwnd, box); return TRUE;
    case WM_COMMAND:
        // Escape on a box with OK alone is OK.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hwnd, wParam == IDOK || !box.cancel ? IDOK : IDCANCEL);
        return TRUE;
    default: return FALSE;
    }
}

SIZE MeasureText(HFONT font, const std::string& text, int maxWidth) {
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(ic, font);
    RECT rc{0, 0, maxWidth, 0};
    // DT_CALCRECT draws nothing and sets rc to the size of the wrapped text.
    DrawText(ic, text.c_str(), -1, &rc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(ic, old);
    DeleteDC(ic);
    return SIZE{rc.right, rc.bottom};
}

// Centred over the owner, or over the screen; kept on the screen.
RECT Place(HWND owner, int w, int h) {
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner && IsWindow(owner) && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
    int x = over.left + (over.right - over.left - w) / 2;
    int y = over.top + (over.bottom - over.top - h) / 2;
    return KeptOnScreen(RECT{x, y, x + w, y + h}, SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void AddButton(HWND dlg, int id, const char* text, LONG kind, int x, int y, HFONT font) {
    // For a child window the menu argument carries the control id, which comes back in WM_COMMAND.
    HWND b = CreateWindow("button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x, y, kButtonW, kButtonH, dlg,
                          HandleFromValue<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    SendMessage(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

std::map<HWND, std::string> openBoxTexts;

}  // namespace

std::string MessageBoxText(HWND box) {
    const auto it = openBoxTexts.find(box);
    return it == openBoxTexts.end() ? std::string() : it->second;
}

}  // namespace user

int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) {
    using namespace user;
    Box box;
    box.text = text ? text : "";
    box.icon = IconOf(style);
    box.cancel = (style & 0x0F) == MB_OKCANCEL;
    HFONT font = CreateFontForHeight(11, FALSE, FALSE);
    // Two thirds of the screen, at most 420: a width of 640 gives 426 and so 420, 480 gives 320.
    int maxText = std::min(GetSystemMetrics(SM_CXSCREEN) * 2 / 3, 420);
    SIZE ts = MeasureText(font, box.text, maxText);
    int textLeft = kMargin + (box.icon != Icon::None ? kIcon + kMargin : 0);
    int bodyH = std::max(static_cast<int>(ts.cy), box.icon != Icon::None ? kIcon : 0);
    int buttons = box.cancel ? 2 : 1;
    int buttonsW = buttons * kButtonW + (buttons - 1) * kButtonGap;
    // Wide enough for text or buttons: OK and Cancel take 2 * 75 + 8 = 158, so the client is then
    // at least 182 wide.
    int cw = std::max(textLeft + static_cast<int>(ts.cx) + kMargin, buttonsW + 2 * kMargin);
    int ch = kMargin + bodyH + 16 + kButtonH + kMargin;
    // Text beside an icon is centred on it.
    int textTop = kMargin + (bodyH - ts.cy) / 2;
    box.textRect = RECT{textLeft, textTop, textLeft + ts.cx, textTop + ts.cy};

    LONG wstyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    // FrameOf asks for a Window, so one that has only the style stands in to learn the frame's
    // thickness before the real one exists.
    Window probe;
    probe.style = wstyle;
    Frame f = FrameOf(probe);
    RECT frame = Place(owner, cw + f.left + f.right, ch + f.top + f.caption + f.bottom);
    HWND dlg = CreateDialogWindow(
        wstyle, title ? title : "", frame, owner,
        [box](HWND h, UINT m, WPARAM w, LPARAM) { return BoxProc(box, h, m, w); }, font, true);
    if (!dlg) return 0;
    int bx = (cw - buttonsW) / 2, by = ch - kMargin - kButtonH;
    AddButton(dlg, IDOK, "OK", BS_DEFPUSHBUTTON | WS_GROUP, bx, by, font);
    if (box.cancel) AddButton(dlg, IDCANCEL, "Cancel", BS_PUSHBUTTON, bx + kButtonW + kButtonGap, by, font);
    InitDialog(dlg, 0);
    openBoxTexts[dlg] = box.text;
    const int answer = RunModal(dlg);
    openBoxTexts.erase(dlg);
    return answer;
}
