// The keyboard focus, the active window and the mouse capture, and what the
// screen saver is told of the active window.
#include "platform/user/focus.h"

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

static HWND focusWindow = nullptr;
static HWND activeWindow = nullptr;
static HWND captureWindow = nullptr;
static bool saverSuspended = false;
static const kv::StateReset reset([] {
    focusWindow = activeWindow = captureWindow = nullptr;
    saverSuspended = false;
});

// The active window may refuse the screen saver; the desktop's saver is held
// off while it does.
static void AskScreenSaver() {
    bool refuse = false;
    if (Window* w = Find(activeWindow)) refuse = Send(*w, WM_SYSCOMMAND, SC_SCREENSAVE, 0) != 0;
    // The backend hears of changes only. Without a backend the flag stays as it was, so a later
    // call can still pass the change on.
    if (refuse == saverSuspended || !backend::Installed()) return;
    saverSuspended = refuse;
    backend::Current().SuspendScreenSaver(refuse);
}

// Drops the handle without sending any focus or activation message to that window.
void ForgetFocusAndCapture(HWND hwnd) {
    if (focusWindow == hwnd) focusWindow = nullptr;
    if (captureWindow == hwnd) captureWindow = nullptr;
    if (activeWindow == hwnd) {
        activeWindow = nullptr;
        AskScreenSaver();
    }
}

// Climbs the parent links and stops at the first window that is not a child. A window counts as
// within itself.
static bool IsWithin(HWND child, HWND ancestor) {
    for (Window* w = Find(child); w; w = w->IsChild() ? Find(w->parent) : nullptr)
        if (w->handle == ancestor) return true;
    return false;
}

void WindowDisabled(HWND hwnd) {
    if (focusWindow && IsWithin(focusWindow, hwnd)) SetFocus(nullptr);
    if (captureWindow && IsWithin(captureWindow, hwnd)) ReleaseCapture();
}

void Activate(HWND top, bool fromDesktop) {
    if (top == activeWindow) return;
    HWND old = activeWindow;
    // Stored first, so the SetFocus(top) below finds top already active and sends no second
    // WM_ACTIVATE.
    activeWindow = top;
    if (Window* o = Find(old)) Send(*o, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(HandleValue(top)));
    if (Window* t = Find(top)) {
        if (!fromDesktop && t->backendCreated)
            backend::Current().Activate(static_cast<backend::WindowId>(HandleValue(top)));
        Send(*t, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(HandleValue(old)));
        // A window that is activated without a focused child takes the focus itself.
        if (!focusWindow || !IsWithin(focusWindow, top)) SetFocus(top);
    }
    AskScreenSaver();
}

}  // namespace user

HWND GetActiveWindow() { return user::activeWindow; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = user::activeWindow;
    user::Window* top = user::TopLevel(hwnd);
    if (top) user::Activate(top->handle, false);
    return old;
}

HWND GetFocus() { return user::focusWindow; }

HWND SetFocus(HWND hwnd) {
    HWND old = user::focusWindow;
    if (hwnd == old) return old;
    if (hwnd) {
        user::Window* w = user::Find(hwnd);
        // An unknown or disabled window is turned down with nullptr, and the focus stays where it
        // was.
        if (!w || !w->enabled) return nullptr;
    }
    user::focusWindow = hwnd;
    if (user::Window* o = user::Find(old)) user::Send(*o, WM_KILLFOCUS, static_cast<WPARAM>(HandleValue(hwnd)), 0);
    if (user::Window* n = user::Find(hwnd)) {
        user::Window* top = user::TopLevel(hwnd);
        if (top && top->handle != user::activeWindow) {
            HWND prev = user::activeWindow;
            user::activeWindow = top->handle;
            if (user::Window* p = user::Find(prev))
                user::Send(*p, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(HandleValue(top->handle)));
            user::Send(*top, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(HandleValue(prev)));
            user::AskScreenSaver();
        }
        // The handlers run above may have destroyed the window or moved the focus on; WM_SETFOCUS
        // would then be out of date.
        if (user::Find(hwnd) && user::focusWindow == hwnd)
            user::Send(*n, WM_SETFOCUS, static_cast<WPARAM>(HandleValue(old)), 0);
    }
    return old;
}

HWND SetCapture(HWND hwnd) {
    HWND old = user::captureWindow;
    user::captureWindow = user::Find(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL ReleaseCapture() {
    user::captureWindow = nullptr;
    return TRUE;
}

HWND GetCapture() { return user::captureWindow; }
