// DefWindowProc: what a window does with the messages its procedure leaves
// (texts, system commands, menu keys, painting, erasing, colours).
#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/menu_track.h"
#include "platform/user/on_screen.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

// Copies at most room - 1 characters and ends them with a zero, returning the count without it:
// "hello" with room 4 gives "hel" and 3.
static LRESULT CopyText(const std::string& text, WPARAM room, LPARAM buf) {
    char* out = reinterpret_cast<char*>(buf);
    // A room of 0 has to stop here, since room - 1 would wrap to a huge size.
    if (!out || room == 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(room) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// The bar press's screen point, on the window's surface.
static POINT SurfacePoint(HWND hwnd, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(hwnd, &p);
    // Client coordinates start below the menu bar, while the surface includes it, so its height is
    // added back.
    if (user::Window* w = user::Find(hwnd)) p.y += user::FrameOf(*w).menuBar;
    return p;
}

static LRESULT SystemCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    // The low four bits of a system command are not part of its number.
    switch (cmd & 0xFFF0) {
    case SC_KEYMENU: {
        char ch = static_cast<char>(lParam & 0xFF);
        // The character picks the way in: a space opens the system menu, another character is
        // looked up as a mnemonic, and 0 just enters the menu by keyboard.
        user::MenuStart how = ch == ' ' ? user::MenuStart::System : ch ? user::MenuStart::Mnemonic : user::MenuStart::Keyboard;
        user::TrackMenu(hwnd, how, POINT{0, 0}, ch);
        return 0;
    }
    case SC_MOUSEMENU: user::TrackMenu(hwnd, user::MenuStart::Mouse, SurfacePoint(hwnd, lParam), 0); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    // Sent as WM_CLOSE rather than destroying at once, so the window's procedure can refuse or ask
    // first.
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    default: return 0;
    }
}

static LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    HBRUSH brush = HandleFromValue<HBRUSH>(GetClassWord(hwnd, GCW_HBRBACKGROUND));
    // Without a class brush the answer is 0, meaning the background was not erased.
    if (!brush) return 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, brush);
    return 1;
}

// The colours a control gets when its parent does not choose them.
static LRESULT DefaultControlColor(WPARAM hdcParam, LPARAM lParam) {
    HDC hdc = reinterpret_cast<HDC>(hdcParam);
    // The high word of lParam carries the control type; the low word is the control's handle.
    WORD type = HIWORD(static_cast<uintptr_t>(lParam));
    bool white = type == CTLCOLOR_EDIT || type == CTLCOLOR_LISTBOX;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
    return static_cast<LRESULT>(HandleValue(GetStockObject(white ? WHITE_BRUSH : LTGRAY_BRUSH)));
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    user::Window* w = user::Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SystemCommand(hwnd, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_NCLBUTTONDOWN: return user::MenuDefaultKey(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT: {
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // A caption set each second to what it already says costs the
        // desktop nothing.
        if (w->text == text) return TRUE;
        w->text = text;
        if (!w->IsChild() && w->backendCreated)
            backend::Current().SetTitle(static_cast<backend::WindowId>(HandleValue(hwnd)), w->text);
        return TRUE;
    }
    case WM_GETTEXT: return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CTLCOLOR: return DefaultControlColor(wParam, lParam);
    case WM_DISPLAYCHANGE: user::KeepOnScreen(hwnd); return 0;
    default: return 0;
    }
}
