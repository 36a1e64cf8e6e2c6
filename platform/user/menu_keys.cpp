// The keys and bar presses whose default handling opens a menu.
#include "platform/kernel/layer_state.h"
#include "platform/user/menu_track.h"
#include "platform/user/user.h"

namespace user {

// Alt pressed and released with no other key between opens the bar.
static bool altTap = false;
static const kv::StateReset reset([] { altTap = false; });

void CancelAltTap() { altTap = false; }

static HWND TopHandle(HWND hwnd) {
    Window* top = TopLevel(hwnd);
    return top ? top->handle : nullptr;
}

LRESULT MenuDefaultKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Bit 30 is set when the key was already down.
    bool repeat = (static_cast<DWORD>(lParam) >> 30) & 1;
    switch (msg) {
    case WM_KEYDOWN: altTap = false; return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_MENU) {
            // Auto-repeat of a held Alt must not arm the tap again: after Alt and F, a repeated
            // Alt would otherwise open the bar on release.
            if (!repeat) altTap = true;
            return 0;
        }
        altTap = false;
        if (wParam == VK_F10) SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        // A system key message can arrive with Alt up, so bit 29, set while Alt is down, is
        // checked before F4 closes the window.
        if (wParam == VK_F4 && ((static_cast<DWORD>(lParam) >> 29) & 1))
            SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU && altTap) {
            // Cleared before the send, since SendMessage may run a whole menu loop before it
            // returns.
            altTap = false;
            SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        return 0;
    default: return 0;
    }
}

}  // namespace user
