// ShowWindow: shown, hidden, minimized and restored, on the layer's record and
// on the desktop.
#include "platform/backend/backend.h"
#include "platform/user/focus.h"
#include "platform/user/painting.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

using user::Find;
using user::Window;

static backend::WindowId IdOf(HWND hwnd) { return static_cast<backend::WindowId>(HandleValue(hwnd)); }

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool visible = cmd != SW_HIDE;
    bool iconic = w->iconic;
    bool activate = false;
    switch (cmd) {
    case SW_HIDE: break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: iconic = true; break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: iconic = false; break;
    case SW_SHOW: activate = true; break;
    default: iconic = false; activate = true; break;  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMAXIMIZED
    }
    if (w->IsChild()) iconic = false;
    bool changedVisibility = w->visible != visible;
    if (changedVisibility) SendMessage(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    w = Find(hwnd);
    if (!w) return wasVisible;
    w->visible = visible;
    user::NotePaintDue();

    if (w->IsChild()) {
        if (visible)
            user::InvalidateWhole(*w, true, true);
        else
            InvalidateRect(w->parent, &w->rect, TRUE);
        if (!visible && GetFocus() == hwnd) SetFocus(w->parent);
        return wasVisible;
    }

    bool wasIconic = w->iconic;
    w->iconic = visible && iconic;
    backend::ShowState state = !visible ? backend::ShowState::Hidden
                               : iconic ? backend::ShowState::Minimized
                                        : backend::ShowState::Normal;
    backend::Current().SetShowState(IdOf(hwnd), state, activate);
    if (state == backend::ShowState::Normal) {
        if (wasIconic || changedVisibility || w->surface.pixels.empty()) {
            user::SetIconicFromDesktop(*w, false);
            user::InvalidateWhole(*w, true, true);
        }
        if (activate) user::Activate(hwnd, false);
    } else {
        user::SetIconicFromDesktop(*w, state == backend::ShowState::Minimized);
        if (GetActiveWindow() == hwnd) user::Activate(nullptr, false);
    }
    return wasVisible;
}
