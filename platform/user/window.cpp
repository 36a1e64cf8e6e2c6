// The window records: creation, destruction, parents and children, rectangles,
// texts, styles.
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/queue.h"
#include "platform/user/timers.h"
#include "platform/user/user.h"
#include "platform/user/window_class.h"

namespace user {

// The table is built on first use, so it does not depend on the order in which static objects of
// the program are set up.
kv::HandleTable<Window>& Windows() {
    static kv::HandleTable<Window> table;
    return table;
}

static void DropAllWindows() {
    // Handles are gathered first because removing entries during ForEach would change the table
    // under the walk.
    std::vector<uint32_t> handles;
    Windows().ForEach([&](uint32_t h, const Window&) { handles.push_back(h); });
    for (uint32_t h : handles) {
        // The records go without WM_DESTROY, so no window procedure runs during a reset.
        std::unique_ptr<Window> w = Windows().Remove(h);
        if (w && w->backendCreated && backend::Installed()) backend::Current().DestroyWindow(h);
    }
}
static const kv::StateReset reset(DropAllWindows);

Window* Find(HWND hwnd) { return Windows().Get(hwnd); }

// Climbs the parents to the first window that is not a child. Null when the handle is unknown or a
// parent is gone.
Window* TopLevel(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->IsChild()) w = Find(w->parent);
    return w;
}

Frame FrameOf(const Window& w) {
    Frame f;
    if (w.IsChild()) {
        if (w.style & WS_BORDER) f.left = f.top = f.right = f.bottom = 1;
        return f;
    }
    bool popup = (w.style & WS_POPUP) != 0;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set. A window
    // that is not a popup has a caption whatever its style says.
    bool caption = popup ? (w.style & WS_CAPTION) == WS_CAPTION : true;
    int cx = GetSystemMetrics((w.style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
    int cy = GetSystemMetrics((w.style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYDLGFRAME);
    // A bare popup gets no dialog frame, only a line of 1 if it has WS_BORDER, else nothing.
    if (popup && !caption && !(w.style & (WS_DLGFRAME | WS_THICKFRAME)) && !(w.style & DS_MODALFRAME)) {
        cx = cy = (w.style & WS_BORDER) ? 1 : 0;
    }
    f.left = f.right = cx;
    f.top = f.bottom = cy;
    f.caption = caption ? GetSystemMetrics(SM_CYCAPTION) : 0;
    f.menuBar = w.menu ? GetSystemMetrics(SM_CYMENU) : 0;
    return f;
}

RECT ClientRect(const Window& w) {
    Frame f = FrameOf(w);
    // A 300 x 200 window with a frame of 4, a caption of 20 and a menu bar of 18 has a client area
    // of 300 - 8 = 292 by 200 - 8 - 20 - 18 = 154. A window smaller than its frame gets 0, not a
    // negative size.
    int cw = (w.rect.right - w.rect.left) - f.left - f.right;
    int ch = (w.rect.bottom - w.rect.top) - f.top - f.bottom - f.caption - f.menuBar;
    return RECT{0, 0, std::max(cw, 0), std::max(ch, 0)};
}

// Where the client area starts inside the window rectangle.
static POINT ClientOffset(const Window& w) {
    Frame f = FrameOf(w);
    return POINT{f.left, f.top + f.caption + f.menuBar};
}

// Gives the point of the top-level surface where w's client area starts. A child at (10, 5) with a
// border of 1, in a window whose menu bar is 18 high, starts at (0 + 10 + 1, 18 + 5 + 1) = (11,
// 24).
POINT SurfaceOrigin(const Window& w) {
    // The surface of a top-level window starts at its menu bar.
    if (!w.IsChild()) return POINT{0, FrameOf(w).menuBar};
    Window* parent = Find(w.parent);
    POINT p = parent ? SurfaceOrigin(*parent) : POINT{0, 0};
    POINT off = ClientOffset(w);
    return POINT{p.x + w.rect.left + off.x, p.y + w.rect.top + off.y};
}

// The result is a list of handles taken at one moment, so a caller may destroy windows while going
// through it if it looks each one up again.
std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    Windows().ForEach([&](uint32_t h, const Window& w) {
        if (!w.IsChild()) out.push_back(HandleFromValue<HWND>(h));
    });
    return out;
}

// Each window up to the top-level one must be visible, and that one not minimized. A chain that
// breaks off counts as not visible.
bool ReallyVisible(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!p->visible) return false;
        if (!p->IsChild()) return !p->iconic;
        p = Find(p->parent);
    }
    return false;
}

LRESULT Send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    return w.proc ? w.proc(w.handle, msg, wParam, lParam) : 0;
}

// Layer coordinates are multiplied by the whole-number scale: at 2, {10, 20, 110, 70} becomes {20,
// 40, 220, 140}.
static RECT ToDevicePixels(const RECT& r) {
    int s = backend::Scale();
    return RECT{r.left * s, r.top * s, r.right * s, r.bottom * s};
}

static backend::WindowDesc DescOf(const Window& w) {
    backend::WindowDesc s;
    s.id = static_cast<backend::WindowId>(HandleValue(w.handle));
    s.title = w.text;
    s.frame = ToDevicePixels(w.rect);
    Frame f = FrameOf(w);
    s.client = ToDevicePixels(RECT{w.rect.left + f.left, w.rect.top + f.top + f.caption, w.rect.right - f.right,
                                   w.rect.bottom - f.bottom});
    s.resizable = (w.style & WS_THICKFRAME) != 0;
    s.dialog = (w.style & WS_POPUP) != 0;
    s.minimizeBox = (w.style & WS_MINIMIZEBOX) != 0;
    s.maximizeBox = (w.style & WS_MAXIMIZEBOX) != 0;
    // An overlapped window always has a caption.
    s.caption = !s.dialog || (w.style & WS_CAPTION) == WS_CAPTION;
    s.owner = static_cast<backend::WindowId>(HandleValue(w.owner));
    return s;
}

static void SyncBackendGeometry(Window& w) {
    if (w.IsChild() || !w.backendCreated) return;
    backend::WindowDesc s = DescOf(w);
    backend::Current().MoveWindow(s.id, s.frame, s.client);
}

void EnsureBackendWindow(Window& w) {
    if (w.IsChild() || w.backendCreated) return;
    backend::Current().CreateWindow(DescOf(w));
    w.backendCreated = true;
    // This window's icon only: the others of its class have theirs.
    const auto id = static_cast<backend::WindowId>(HandleValue(w.handle));
    if (w.cls->icon) ShowIconOnDesktop(id, w.cls->icon);
    if (w.cls->cursor) ShowCursorOnDesktop(id, w.cls->cursor);
}

void ClassIconChanged(const WindowClass& cls) {
    if (!backend::Installed()) return;
    HICON icon = cls.icon;
    Windows().ForEach([&](uint32_t h, const Window& w) {
        if (w.cls == &cls && !w.IsChild() && w.backendCreated) ShowIconOnDesktop(static_cast<backend::WindowId>(h), icon);
    });
}

}  // namespace user

using user::Find;
using user::Window;

// Builds the record, enters it in the table, then lets the window procedure accept it through
// WM_CREATE. With WS_CHILD, menuOrId is the control's id and a living parent is required.
// Otherwise it is a menu, with the class's menu as fallback, and parent becomes the owner. Null
// means that the class or parent was not found, the table gave no handle, or the window did not
// survive its creation.
HWND CreateWindow(LPCSTR className, LPCSTR title, LONG style, int x, int y, int w, int h, HWND parent,
                  HMENU menuOrId, HINSTANCE inst, void* param) {
    user::WindowClass* cls = user::FindClass(className);
    if (!cls) return nullptr;
    Window* parentWin = nullptr;
    if (style & WS_CHILD) {
        parentWin = Find(parent);
        if (!parentWin) return nullptr;
    }
    auto win = std::make_unique<Window>();
    win->cls = cls;
    win->proc = cls->proc;
    win->style = style;
    win->inst = inst;
    win->text = title ? title : "";
    if (style & WS_CHILD) {
        win->parent = parent;
        win->id = static_cast<int>(HandleValue(menuOrId));
    } else {
        win->owner = parent;
        win->menu = menuOrId ? menuOrId : user::ClassMenu(*cls, inst);
    }
    // A default x sets y too, and a default w sets h, so the y or h that was passed is then
    // ignored.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (w == CW_USEDEFAULT) {
        w = GetSystemMetrics(SM_CXSCREEN) / 2;
        h = GetSystemMetrics(SM_CYSCREEN) / 2;
    }
    win->rect = RECT{x, y, x + w, y + h};
    uint32_t handle = user::Windows().Add(std::move(win));
    if (!handle) return nullptr;
    HWND hwnd = HandleFromValue<HWND>(handle);
    Window* self = Find(hwnd);
    // Send passes this field to the procedure, so it must be set before WM_CREATE.
    self->handle = hwnd;
    // Listed before WM_CREATE, so GetDlgItem on the parent already finds the child while it
    // handles that message.
    if (parentWin) parentWin->children.push_back(hwnd);
    if (!self->IsChild()) user::EnsureBackendWindow(*self);

    CREATESTRUCT cs{param, inst, menuOrId, parent, h, w, y, x, style, title, className};
    // An answer of -1 refuses the window. It is then destroyed in the ordinary way, so the
    // procedure still gets WM_DESTROY.
    if (user::Send(*self, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    self = Find(hwnd);
    if (!self) return nullptr;
    if (style & WS_VISIBLE) {
        // Whether a window is shown is kept in its visible field. The style bit only asks for the
        // ShowWindow call here, and GWL_STYLE no longer has it afterwards.
        self->style &= ~WS_VISIBLE;
        ShowWindow(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    }
    return hwnd;
}

// Sends the farewell messages but removes nothing: WM_DESTROY to a window before its children,
// WM_NCDESTROY after them. The records stay, so the handles work during both. The destroying flag
// stops a second round if a procedure calls DestroyWindow on the same window.
static void DestroyTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return;
    w->destroying = true;
    user::Send(*w, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    // A copy, because a child's procedure may change the list while it is walked.
    std::vector<HWND> children = w->children;
    for (HWND c : children) DestroyTree(c);
    w = Find(hwnd);
    if (!w) return;
    user::Send(*w, WM_NCDESTROY, 0, 0);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    // Owned top-level windows (dialogs) go first.
    for (HWND top : user::TopLevelWindows()) {
        // Destroying an earlier window may already have taken this one with it, so each handle is
        // looked up first.
        Window* t = Find(top);
        if (t && t->owner == hwnd) DestroyWindow(top);
    }
    w = Find(hwnd);
    if (!w) return FALSE;
    // Hidden while the record is still whole, so ShowWindow can tell the backend and give up
    // activation.
    if (w->visible && !w->IsChild()) ShowWindow(hwnd, SW_HIDE);
    DestroyTree(hwnd);
    w = Find(hwnd);
    if (!w) return TRUE;
    // Only the root is unlinked from a parent's list, since the lists below it vanish with their
    // windows. A visible child also leaves an area for its parent to repaint.
    if (Window* p = Find(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
        if (w->visible) InvalidateRect(w->parent, &w->rect, TRUE);
    }
    // Collect the handles of the whole tree, then drop them.
    std::vector<HWND> all{hwnd};
    // The list grows while it is read: A with children B and C, and D under B, gives A, B, C, D.
    // An index is used because insert may move the elements and break an iterator.
    for (size_t i = 0; i < all.size(); ++i)
        if (Window* x = Find(all[i])) all.insert(all.end(), x->children.begin(), x->children.end());
    // Focus, timers and queued messages are cleared before the record goes, so none of them is
    // left pointing to a dead handle. The menus and the backend window need the record, so Remove
    // comes last.
    for (HWND x : all) {
        user::ForgetFocusAndCapture(x);
        user::KillWindowTimers(x);
        user::DropWindowMessages(x);
        if (Window* xw = Find(x)) {
            user::DestroyWindowMenus(*xw);
            if (xw->backendCreated) backend::Current().DestroyWindow(static_cast<backend::WindowId>(HandleValue(x)));
        }
        user::Windows().Remove(x);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return (w && w->iconic) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return (w && w->visible) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return (w && w->enabled) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    // Nothing is sent or repainted when the state stays the same.
    if (w->enabled == (enable != 0)) return wasDisabled;
    w->enabled = enable != 0;
    if (!w->enabled) user::WindowDisabled(hwnd);
    user::Send(*w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
    Window* win = Find(hwnd);
    if (!win) return FALSE;
    // The old place must be invalidated before rect is overwritten, or the parent would keep the
    // child's picture there.
    if (win->IsChild() && win->visible) InvalidateRect(win->parent, &win->rect, TRUE);
    win->rect = RECT{x, y, x + w, y + h};
    user::SyncBackendGeometry(*win);
    RECT c = user::ClientRect(*win);
    // WM_SIZE carries the client size, not the window size, and is sent even when only the
    // position changed.
    user::Send(*win, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    if (repaint) user::InvalidateWhole(*win, true, true);
    return TRUE;
}

void GetWindowRect(HWND hwnd, RECT* rc) {
    Window* w = Find(hwnd);
    if (!w || !rc) return;
    RECT r = w->rect;
    if (w->IsChild()) {
        POINT p{0, 0};
        // A child's rect counts from its parent's client area, so that area's screen origin is
        // added. With the origin at (104, 142), a child at (10, 5) is at (114, 147).
        ClientToScreen(w->parent, &p);
        r = RECT{r.left + p.x, r.top + p.y, r.right + p.x, r.bottom + p.y};
    }
    *rc = r;
}

void GetClientRect(HWND hwnd, RECT* rc) {
    Window* w = Find(hwnd);
    if (!w || !rc) return;
    *rc = user::ClientRect(*w);
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return;
    // Each level adds the window's position and its frame, caption and menu bar, until the
    // top-level window, whose rect is already in screen coordinates.
    while (w) {
        user::Frame f = user::FrameOf(*w);
        pt->x += w->rect.left + f.left;
        pt->y += w->rect.top + f.top + f.caption + f.menuBar;
        if (!w->IsChild()) break;
        w = Find(w->parent);
    }
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    if (!pt) return;
    // Converting (0, 0) gives the client area's screen origin, and subtracting it is the way back.
    // For an unknown window it stays (0, 0) and pt does not change.
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    pt->x -= o.x;
    pt->y -= o.y;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    Window* w = Find(hwnd);
    if (!w) return;
    // The text goes through WM_SETTEXT so that the window's own procedure can act on it. A null
    // text is sent as an empty one.
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buf, int room) {
    if (!buf || room <= 0) return 0;
    if (!Find(hwnd)) {
        buf[0] = '\0';
        return 0;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(buf)));
}


HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetDlgItem(HWND dlg, int id) {
    Window* w = Find(dlg);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (cw && cw->id == id) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->id : 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return w->style;
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    default: return 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Read before the switch overwrites it, since the old value is the result.
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    // Only the stored value changes. The frame is not measured again for the backend, and nothing
    // is repainted here.
    case GWL_STYLE: w->style = value; break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->userData = value; break;
    default: return 0;
    }
    return old;
}

