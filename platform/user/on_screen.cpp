// Windows kept on the screen when they are placed and when the screen changes
// size.
#include "platform/user/on_screen.h"

#include <algorithm>

#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

RECT KeptOnScreen(const RECT& r, SIZE screen) {
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    const LONG x = std::clamp(r.left, LONG{0}, std::max(screen.cx - w, LONG{0}));
    const LONG y = std::clamp(r.top, LONG{0}, std::max(screen.cy - h, LONG{0}));
    return RECT{x, y, x + w, y + h};
}

void KeepOnScreen(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const RECT kept = KeptOnScreen(r, SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    if (kept.left != r.left || kept.top != r.top)
        MoveWindow(hwnd, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top, FALSE);
}

void ScreenChanged() {
    const LPARAM size = MAKELPARAM(static_cast<WORD>(GetSystemMetrics(SM_CXSCREEN)),
                                   static_cast<WORD>(GetSystemMetrics(SM_CYSCREEN)));
    for (HWND hwnd : TopLevelWindows())
        if (IsWindow(hwnd)) SendMessage(hwnd, WM_DISPLAYCHANGE, 24, size);
}

}  // namespace user
