// Desktop events turned into messages for the window they belong to, and into
// hook calls.
#include "platform/user/input.h"

#include <array>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/focus.h"
#include "platform/user/hooks.h"
#include "platform/user/idle.h"
#include "platform/user/on_screen.h"
#include "platform/user/painting.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

// Indexed by virtual key code; mouse buttons have their entries here too, under VK_LBUTTON and its
// siblings.
static std::array<bool, 256> keyDown{};
// The press that a following one may complete to a double click. A null window means that the next
// press starts afresh.
struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{0, 0};
};
static LastClick lastClick;
static const kv::StateReset reset([] {
    keyDown.fill(false);
    lastClick = LastClick{};
});

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr DWORD kDoubleClickMs = 500;

static Window* WindowOfEvent(const backend::Event& e) {
    return Find(HandleFromValue<HWND>(e.window));
}

// Input goes nowhere while the window or a window above it is disabled (a
// modal dialog's owner).
static bool AcceptsInput(HWND hwnd) {
    // The climb goes through child windows only and ends at the first window that is not a child,
    // so a dialog stays usable while its owner is disabled.
    for (Window* w = Find(hwnd); w; w = w->IsChild() ? Find(w->parent) : nullptr)
        if (!w->enabled) return false;
    return hwnd != nullptr;
}

static void PostKey(const backend::Event& e, bool up) {
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!AcceptsInput(target)) return;
    // Alt held, F10 and the Alt key itself count as system keys, so they arrive as WM_SYSKEYDOWN
    // and WM_SYSKEYUP.
    bool sys = e.alt || e.vk == VK_F10 || (e.vk == VK_MENU);
    UINT msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
    Post(MSG{target, msg, e.vk, KeyData(e.ch, e.alt, e.repeat, up), GetTickCountNow(), {0, 0}});
}

static WPARAM ButtonFlags(const backend::Event& e) {
    WPARAM f = 0;
    // Buttons come from the table, Shift and Ctrl from the event. As the table is updated first, a
    // left press carries MK_LBUTTON and its release does not.
    if (keyDown[VK_LBUTTON]) f |= MK_LBUTTON;
    if (keyDown[VK_RBUTTON]) f |= MK_RBUTTON;
    if (keyDown[VK_MBUTTON]) f |= MK_MBUTTON;
    if (e.shift) f |= MK_SHIFT;
    if (e.control) f |= MK_CONTROL;
    return f;
}

// The deepest visible child of top under the surface point, and the point in
// its client coordinates.
static HWND HitTest(Window& top, POINT surfacePt, POINT* clientPt) {
    HWND hit = top.handle;
    // Surface points count from the top of the menu bar, client points from below it.
    POINT local{surfacePt.x, surfacePt.y - FrameOf(top).menuBar};
    for (bool descended = true; descended;) {
        descended = false;
        Window* cur = Find(hit);
        // Children are tried from the end of the list, so where siblings overlap the later one
        // gets the input.
        for (auto c = cur->children.rbegin(); c != cur->children.rend(); ++c) {
            Window* cw = Find(*c);
            if (!cw || !cw->visible) continue;
            const RECT& r = cw->rect;
            if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom) {
                Frame f = FrameOf(*cw);
                // Moves the origin to the child's client area for the next level down: point (50,
                // 40) in a child placed at (20, 10) with a frame of 1 becomes (29, 29).
                local = POINT{local.x - r.left - f.left, local.y - r.top - f.top};
                hit = *c;
                descended = true;
                break;
            }
        }
    }
    *clientPt = local;
    return hit;
}

// A press on the menu bar goes to the window as a non-client press, whose
// default handling opens the menu; the release follows it to the menu loop.
static void PressOnBar(Window& top, const backend::Event& e, UINT msg) {
    if ((msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) || !AcceptsInput(top.handle)) return;
    if (msg == WM_LBUTTONDOWN && GetActiveWindow() != top.handle) Activate(top.handle, false);
    // Client y is negative on the bar: with a bar 20 high, surface y 5 becomes -15 before the
    // conversion to screen coordinates.
    POINT screen{e.x, e.y - FrameOf(top).menuBar};
    ClientToScreen(top.handle, &screen);
    UINT nc = msg == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
    Post(MSG{top.handle, nc, HTMENU, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)),
             GetTickCountNow(), {e.x, e.y}});
}

static void PostMouse(const backend::Event& e, UINT msg) {
    Window* top = WindowOfEvent(e);
    if (!top) return;
    POINT client{};
    // A capture window gets the mouse wherever the pointer is, so neither the bar nor the hit test
    // is consulted. The point travels by way of the screen, since the capture window need not be
    // the one that reported the event.
    HWND target = GetCapture();
    if (target) {
        POINT screen{e.x, e.y};
        ClientToScreen(top->handle, &screen);
        screen.y -= FrameOf(*top).menuBar;
        client = screen;
        ScreenToClient(target, &client);
    } else {
        if (e.y < FrameOf(*top).menuBar) {
            PressOnBar(*top, e, msg);
            return;
        }
        target = HitTest(*top, POINT{e.x, e.y}, &client);
    }
    if (!AcceptsInput(target)) return;
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) {
        if (GetActiveWindow() != top->handle) Activate(top->handle, false);
        Window* tw = Find(target);
        DWORD now = GetTickCountNow();
        // A double click needs a class with CS_DBLCLKS and the same window and button, within 500
        // ms and 2 pixels on each axis. The unsigned time difference stays right when the tick
        // count wraps.
        bool dbl = tw && tw->cls && (tw->cls->style & CS_DBLCLKS) && lastClick.hwnd == target &&
                   lastClick.message == msg && now - lastClick.time <= kDoubleClickMs &&
                   std::abs(lastClick.pt.x - client.x) <= 2 && std::abs(lastClick.pt.y - client.y) <= 2;
        // Forgetting the press after a double click makes three quick presses arrive as DOWN,
        // DBLCLK, DOWN rather than with two double clicks.
        lastClick = dbl ? LastClick{} : LastClick{target, msg, now, client};
        if (dbl) msg += 2;  // the DBLCLK message follows each DOWN message
    }
    // The casts keep the low 16 bits, so a captured position left of the window survives as a
    // signed word: -3 is sent as 0xFFFD.
    LPARAM pos = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    Post(MSG{target, msg, ButtonFlags(e), pos, GetTickCountNow(), {e.x, e.y}});
}

static UINT ButtonMessage(int button, bool up) {
    switch (button) {
    case 1: return up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
    case 2: return up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
    case 3: return up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
    default: return 0;
    }
}

static int ButtonKey(int button) {
    return button == 1 ? VK_LBUTTON : button == 2 ? VK_MBUTTON : button == 3 ? VK_RBUTTON : 0;
}

static void DesktopShowChange(const backend::Event& e, bool iconified) {
    Window* w = WindowOfEvent(e);
    // A state the window already has is ignored, so a repeated notice posts no second command.
    if (!w || w->iconic == iconified) return;
    // The desktop has changed the window already; the layer catches up and
    // tells the program as if the system menu had been used.
    SetIconicFromDesktop(*w, iconified);
    Post(MSG{w->handle, WM_SYSCOMMAND, iconified ? SC_MINIMIZE : SC_RESTORE, 0, GetTickCountNow(), {0, 0}});
}

// Positions come in device pixels; the layer and the program work in
// logical ones.
static backend::Event ToLogical(backend::Event e) {
    int s = backend::Scale();
    // Rounds towards minus infinity. At scale 2, -1 becomes -1 and -3 becomes -2; plain division
    // would turn -1 into 0 and move a point outside the window onto its edge.
    auto down = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
    e.x = down(e.x);
    e.y = down(e.y);
    return e;
}

void HandleEvent(const backend::Event& device) {
    using K = backend::Event::Kind;
    const backend::Event e = ToLogical(device);
    switch (e.kind) {
    case K::KeyDown:
        NoteKey();
        keyDown[e.vk & 0xFF] = true;
        PostKey(e, false);
        break;
    case K::KeyUp:
        NoteKey();
        keyDown[e.vk & 0xFF] = false;
        PostKey(e, true);
        break;
    case K::ButtonDown:
    case K::ButtonUp:
        NoteInput();
        keyDown[ButtonKey(e.button)] = e.kind == K::ButtonDown;
        if (UINT m = ButtonMessage(e.button, e.kind == K::ButtonUp)) PostMouse(e, m);
        break;
    case K::Motion:
        NoteInput();
        PostMouse(e, WM_MOUSEMOVE);
        break;
    case K::Wheel: {
        NoteInput();
        HWND target = GetFocus();
        if (AcceptsInput(target))
            Post(MSG{target, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(e.delta * 120)) << 16, 0,
                     GetTickCountNow(), {e.x, e.y}});
        break;
    }
    case K::Close:
        if (Window* w = WindowOfEvent(e); w && w->enabled)
            Post(MSG{w->handle, WM_SYSCOMMAND, SC_CLOSE, 0, GetTickCountNow(), {0, 0}});
        break;
    case K::Iconified: DesktopShowChange(e, true); break;
    case K::Restored: DesktopShowChange(e, false); break;
    case K::FocusIn:
        if (Window* w = WindowOfEvent(e)) Activate(w->handle, true);
        break;
    case K::FocusOut:
        if (Window* w = WindowOfEvent(e); w && GetActiveWindow() == w->handle) Activate(nullptr, true);
        break;
    case K::Expose:
        if (Window* w = WindowOfEvent(e)) MarkDamaged(*w, RECT{0, 0, w->surface.width, w->surface.height});
        break;
    case K::GlobalKey:
        NoteKey();
        CallKeyboardHooks(e.vk, KeyData(0, e.alt, false, e.up));
        break;
    case K::GlobalButton:
        NoteInput();
        if (UINT m = ButtonMessage(e.button, e.up)) {
            MOUSEHOOKSTRUCT data{{e.x, e.y}, nullptr, 0, 0};
            CallMouseHooks(m, data);
        }
        break;
    case K::Command:
        // A modal dialog disables the window: like clicks, commands from
        // the desktop are dropped meanwhile.
        if (Window* w = WindowOfEvent(e); w && AcceptsInput(w->handle))
            PostDesktopCommand(MSG{w->handle, WM_COMMAND, static_cast<WPARAM>(e.command), 0, GetTickCountNow(), {0, 0}});
        break;
    case K::ScreenChanged: ScreenChanged(); break;
    case K::None: break;
    }
}

}  // namespace user

// Reports the state as of the last event handled, which can be ahead of the message the program is
// working on. Only the high bit is used, so the result is negative while the key is down.
short GetKeyState(int vk) { return user::keyDown[vk & 0xFF] ? static_cast<short>(0x8000) : 0; }

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    // Undoes KeyData: for 'A' the key data holds 0x41 in bits 16 to 23. Zero there means that the
    // key types no character.
    UINT ch = (static_cast<DWORD>(msg->lParam) >> 16) & 0xFF;
    if (!ch) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        user::PostNext(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
        return TRUE;
    }
    if (msg->message == WM_SYSKEYDOWN) {
        user::PostNext(MSG{msg->hwnd, WM_SYSCHAR, ch, msg->lParam, msg->time, msg->pt});
        return TRUE;
    }
    return FALSE;
}
