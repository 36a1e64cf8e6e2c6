// The menu loop: a nested message loop while a menu is open, driven by mouse
// and keys.
#include "platform/user/menu_track.h"

#include <algorithm>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/menu_draw.h"
#include "platform/user/painting.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

namespace user {

namespace {

// One open popup. Level 0 hangs from the bar or is the system menu; a later level is the submenu
// of the highlighted item in the level before it.
struct Level {
    HMENU menu = nullptr;
    PopupLayout layout;
    POINT origin{0, 0};
    int sel = -1;
    RECT saved{};                 // the part of the surface beneath, clipped to it
    std::vector<uint32_t> under;  // its pixels, row by row

    RECT Frame() const { return RECT{origin.x, origin.y, origin.x + layout.size.cx, origin.y + layout.size.cy}; }
};

struct Tracker {
    HWND hwnd = nullptr;
    bool system = false;  // the system menu alone, without the bar
    int barSel = -1;
    std::vector<Level> levels;
    gdi::Region drawn;  // drawn by the program under the popups
    bool mouseDown = false;
    bool done = false;
    std::optional<UINT> chosen;
};

// The menu now open, or null; it points into TrackMenu's frame and must be null again before that
// returns.
Tracker* active = nullptr;
const kv::StateReset reset([] { active = nullptr; });

Window* TopOf(const Tracker& t) { return Find(t.hwnd); }
Menu* BarOf(const Tracker& t) {
    Window* w = TopOf(t);
    return w ? FindMenu(w->menu) : nullptr;
}

void SaveUnder(Window& top, Level& lv) {
    lv.saved = gdi::RectIntersect(lv.Frame(), RECT{0, 0, top.surface.width, top.surface.height});
    lv.under.clear();
    if (!top.surface.pixels.empty()) top.surface.SaveUnder(lv.saved, lv.saved, lv.under);
}

void RestoreUnder(Window& top, const Level& lv) {
    if (top.surface.pixels.empty()) return;
    top.surface.RestoreUnder(lv.saved, lv.under);
    AddDamage(top, lv.saved);
}

void Redraw(Tracker& t, size_t level) {
    Window* top = TopOf(t);
    Level& lv = t.levels[level];
    if (Menu* m = FindMenu(lv.menu)) DrawPopup(*top, *m, lv.layout, lv.origin, lv.sel);
}

// Closes from the top, since a popup's saved pixels can hold part of the popup below it; the
// reverse order would put that part back on the surface.
void CloseAbove(Tracker& t, size_t keep) {
    Window* top = TopOf(t);
    while (t.levels.size() > keep) {
        RestoreUnder(*top, t.levels.back());
        t.levels.pop_back();
    }
}

// Places a popup at the wished corner, moved to fit the surface; a popup
// that would leave on the right goes to the left of alternativeRight.
POINT Fit(const Window& top, SIZE size, POINT wish, std::optional<int> alternativeRight) {
    int w = top.surface.width, h = top.surface.height;
    POINT p = wish;
    // With a surface 640 wide, a popup 150 wide wished at 557 would end at 707; beside a parent
    // frame starting at 400, alternativeRight is 403 and the popup goes to 253. Without an
    // alternative, or with no room there, it goes to 490.
    if (p.x + size.cx > w) p.x = alternativeRight && *alternativeRight - size.cx >= 0 ? *alternativeRight - size.cx : w - size.cx;
    if (p.y + size.cy > h) p.y = h - size.cy;
    p.x = std::max<LONG>(p.x, 0);
    p.y = std::max<LONG>(p.y, 0);
    return p;
}

int FirstSelectable(const Menu& m) {
    for (size_t i = 0; i < m.items.size(); ++i)
        if (Selectable(m.items[i])) return static_cast<int>(i);
    return -1;
}

void OpenPopup(Tracker& t, HMENU menu, int index, POINT wish, std::optional<int> alternativeRight, bool selectFirst) {
    // Sent before the layout, because the handler may change the menu's items or destroy the
    // window; both are looked up only afterwards.
    SendMessage(t.hwnd, WM_INITMENUPOPUP, static_cast<WPARAM>(HandleValue(menu)), MAKELPARAM(static_cast<WORD>(index), t.system));
    Window* top = TopOf(t);
    Menu* m = FindMenu(menu);
    if (!top || !m) return;
    Level lv;
    lv.menu = menu;
    lv.layout = LayoutPopup(*m);
    lv.origin = Fit(*top, lv.layout.size, wish, alternativeRight);
    lv.sel = selectFirst ? FirstSelectable(*m) : -1;
    // Must come before the popup is drawn, or its own pixels would be saved as what lies beneath.
    SaveUnder(*top, lv);
    // This may move the levels in memory, so a Level reference held by a caller is invalid
    // afterwards.
    t.levels.push_back(std::move(lv));
    Redraw(t, t.levels.size() - 1);
}

void OpenBarItem(Tracker& t, int index, bool selectFirst) {
    Window* top = TopOf(t);
    Menu* bar = BarOf(t);
    if (!top || !bar || index < 0 || index >= static_cast<int>(bar->items.size())) return;
    CloseAbove(t, 0);
    t.barSel = index;
    DrawBar(*top, index);
    const MenuItem& it = bar->items[index];
    if (!(it.flags & MF_POPUP)) return;
    RECT r = LayoutBar(*bar, top->surface.width)[index];
    OpenPopup(t, it.popup, index, POINT{r.left, FrameOf(*top).menuBar}, std::nullopt, selectFirst);
}

void OpenSubmenu(Tracker& t, size_t level, bool selectFirst) {
    CloseAbove(t, level + 1);
    Level& lv = t.levels[level];
    Menu* m = FindMenu(lv.menu);
    if (!m || lv.sel < 0) return;
    const MenuItem& it = m->items[lv.sel];
    if (!(it.flags & MF_POPUP)) return;
    RECT frame = lv.Frame();
    POINT wish{frame.right - 3, lv.origin.y + lv.layout.items[lv.sel].top - 2};
    OpenPopup(t, it.popup, lv.sel, wish, static_cast<int>(frame.left + 3), selectFirst);
}

void Choose(Tracker& t, const MenuItem& it) {
    if (!Choosable(it) || (it.flags & MF_POPUP)) return;
    t.chosen = it.id;
    t.done = true;
}

// An item of the deepest popup: opens its submenu or chooses it.
void ActivateItem(Tracker& t, size_t level, bool selectFirst) {
    Level& lv = t.levels[level];
    Menu* m = FindMenu(lv.menu);
    if (!m || lv.sel < 0) return;
    const MenuItem& it = m->items[lv.sel];
    if (it.flags & MF_POPUP)
        OpenSubmenu(t, level, selectFirst);
    else
        Choose(t, it);
}

void ActivateBarItem(Tracker& t, int index) {
    Menu* bar = BarOf(t);
    if (!bar || index < 0) return;
    if (bar->items[index].flags & MF_POPUP)
        OpenBarItem(t, index, true);
    else
        Choose(t, bar->items[index]);
}

void MoveSelection(Tracker& t, int dir) {
    Level& lv = t.levels.back();
    Menu* m = FindMenu(lv.menu);
    int n = m ? static_cast<int>(m->items.size()) : 0;
    int i = lv.sel;
    for (int step = 0; step < n; ++step) {
        // Wraps at both ends. With 5 items and no highlight, down gives (-1 + 1 + 5) % 5 = 0 and
        // up gives (0 - 1 + 5) % 5 = 4.
        i = ((i < 0 ? (dir > 0 ? -1 : 0) : i) + dir + n) % n;
        if (Selectable(m->items[i])) break;
    }
    // After n steps without success i is still on an item that cannot be selected, and the
    // highlight stays.
    if (n == 0 || !Selectable(m->items[i])) return;
    lv.sel = i;
    Redraw(t, t.levels.size() - 1);
}

void MoveOnBar(Tracker& t, int dir) {
    Menu* bar = BarOf(t);
    if (t.system || !bar || bar->items.empty()) return;
    int n = static_cast<int>(bar->items.size());
    int i = t.barSel;
    for (int step = 0; step < n; ++step) {
        i = ((i < 0 ? 0 : i) + dir + n) % n;
        if (Selectable(bar->items[i])) break;
    }
    bool wasOpen = !t.levels.empty();
    OpenBarItem(t, i, wasOpen);
}

void Key(Tracker& t, WPARAM vk, char ch) {
    bool inPopup = !t.levels.empty();
    switch (vk) {
    case VK_ESCAPE:
        // Escape steps back one level: with a submenu open, the first press leaves its parent, the
        // second leaves the highlighted bar, the third ends the menu. The system menu has no bar
        // to fall back to.
        if (inPopup && !(t.system && t.levels.size() == 1))
            CloseAbove(t, t.levels.size() - 1);
        else
            t.done = true;
        return;
    case VK_MENU:
    case VK_F10: t.done = true; return;
    case VK_UP:
    case VK_DOWN:
        if (inPopup)
            MoveSelection(t, vk == VK_DOWN ? 1 : -1);
        else
            ActivateBarItem(t, t.barSel);
        return;
    case VK_LEFT:
        if (t.levels.size() > 1)
            CloseAbove(t, t.levels.size() - 1);
        else
            MoveOnBar(t, -1);
        return;
    case VK_RIGHT: {
        if (inPopup) {
            Level& lv = t.levels.back();
            Menu* m = FindMenu(lv.menu);
            if (m && lv.sel >= 0 && (m->items[lv.sel].flags & MF_POPUP)) {
                OpenSubmenu(t, t.levels.size() - 1, true);
                return;
            }
        }
        MoveOnBar(t, 1);
        return;
    }
    case VK_RETURN:
        if (inPopup)
            ActivateItem(t, t.levels.size() - 1, true);
        else
            ActivateBarItem(t, t.barSel);
        return;
    default: break;
    }
    if (!ch) return;
    if (inPopup) {
        Level& lv = t.levels.back();
        Menu* m = FindMenu(lv.menu);
        int i = m ? FindMnemonic(*m, ch) : -1;
        if (i < 0) {
            MessageBeep(0);
            return;
        }
        lv.sel = i;
        Redraw(t, t.levels.size() - 1);
        ActivateItem(t, t.levels.size() - 1, true);
    } else if (Menu* bar = BarOf(t)) {
        int i = FindMnemonic(*bar, ch);
        if (i < 0)
            MessageBeep(0);
        else
            ActivateBarItem(t, i);
    }
}

struct Hit {
    int level = -1;  // a popup level, or -1
    int item = -1;   // its item, or a bar item when level is -1
};

Hit HitTest(const Tracker& t, POINT p) {
    // From the deepest level down, because submenus lie over their parents.
    for (size_t l = t.levels.size(); l-- > 0;) {
        const Level& lv = t.levels[l];
        RECT f = lv.Frame();
        if (!PtInRect(&f, p)) continue;
        Hit h{static_cast<int>(l), -1};
        Menu* m = FindMenu(lv.menu);
        for (size_t i = 0; m && i < lv.layout.items.size(); ++i) {
            RECT r = lv.layout.items[i];
            OffsetRect(&r, lv.origin.x, lv.origin.y);
            if (PtInRect(&r, p) && Selectable(m->items[i])) h.item = static_cast<int>(i);
        }
        // Inside a frame but on no selectable item the hit keeps its level with item -1, so
        // nothing beneath the popup is hit.
        return h;
    }
    Window* top = TopOf(t);
    Menu* bar = BarOf(t);
    if (t.system || !top || !bar || p.y < 0 || p.y >= FrameOf(*top).menuBar) return Hit{};
    std::vector<RECT> rects = LayoutBar(*bar, top->surface.width);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return Hit{-1, static_cast<int>(i)};
    return Hit{};
}

void Hover(Tracker& t, const Hit& h) {
    if (h.level >= 0) {
        if (h.item < 0) return;
        Level& lv = t.levels[h.level];
        // The submenu of this item is already open; going on would close it and open it again on
        // each mouse move.
        if (lv.sel == h.item && t.levels.size() > static_cast<size_t>(h.level) + 1) return;
        // Deeper popups go before the redraw, which would otherwise paint over their overlapping
        // edge, and the new submenu opens after it, so its saved pixels hold the new highlight.
        CloseAbove(t, h.level + 1);
        lv.sel = h.item;
        Redraw(t, h.level);
        OpenSubmenu(t, h.level, false);
    } else if (h.item >= 0 && h.item != t.barSel && (t.mouseDown || !t.levels.empty())) {
        OpenBarItem(t, h.item, false);
    }
}

void Mouse(Tracker& t, UINT msg, POINT p) {
    Hit h = HitTest(t, p);
    switch (msg) {
    case WM_MOUSEMOVE: Hover(t, h); return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        t.mouseDown = true;
        // A press outside the menu ends it, and the next line does the same for the bar item whose
        // popup is open.
        if (h.level < 0 && h.item < 0) t.done = true;
        else if (h.level < 0 && h.item == t.barSel && !t.levels.empty()) t.done = true;
        else Hover(t, h);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        t.mouseDown = false;
        if (h.level >= 0 && h.item >= 0) {
            Hover(t, h);
            Menu* m = FindMenu(t.levels[h.level].menu);
            if (m) Choose(t, m->items[h.item]);
        } else if (h.level < 0 && h.item >= 0) {
            // Releasing over a bar item with a popup chooses nothing and leaves the menu open, so
            // separate clicks work as well as dragging.
            Menu* bar = BarOf(t);
            if (bar && !(bar->items[h.item].flags & MF_POPUP)) Choose(t, bar->items[h.item]);
        }
        return;
    }
    default: return;
    }
}

// The program's drawing went under the popups: what it drew belongs to the
// lowest popup's saved pixels, and the popups are drawn again on top.
void Repair(Tracker& t) {
    Window* top = TopOf(t);
    if (t.drawn.Empty() || !top) return;
    if (!top->surface.pixels.empty()) {
        // Each drawn pixel belongs to the lowest popup that covers it.
        gdi::Region left = t.drawn;
        for (Level& lv : t.levels) {
            // Popup 0 covers x 0 to 100, popup 1 97 to 200, and the program drew 90 to 150: popup
            // 0 takes 90 to 100, popup 1 the remaining 100 to 150.
            gdi::Region mine = left;
            mine.Intersect(lv.saved);
            for (const RECT& r : mine.Rects()) top->surface.SaveUnder(r, lv.saved, lv.under);
            left.Subtract(lv.saved);
        }
        DrawBar(*top, t.barSel);
        // In opening order, so that submenus end up above their parents.
        for (size_t l = 0; l < t.levels.size(); ++l) Redraw(t, l);
    }
    t.drawn.Clear();
}

bool IsKeyMessage(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSCHAR; }
bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL) || m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONUP;
}

// A mouse message's point on the top-level window's surface; non-client
// messages carry screen points, the others client points of their window.
POINT SurfacePointOf(const MSG& m, HWND top) {
    // Signed, because captured mouse positions can lie left of or above the window; 0xFFF6 is -10.
    POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (m.message != WM_NCLBUTTONDOWN && m.message != WM_NCLBUTTONUP) ClientToScreen(m.hwnd, &p);
    ScreenToClient(top, &p);
    // The surface begins at the top of the menu bar, not at the client area: with a bar 18 high,
    // client y -5 is surface y 13.
    if (Window* w = Find(top)) p.y += FrameOf(*w).menuBar;
    return p;
}

UINT ClientButton(UINT m) {
    if (m == WM_NCLBUTTONDOWN) return WM_LBUTTONDOWN;
    if (m == WM_NCLBUTTONUP) return WM_LBUTTONUP;
    return m;
}

bool Start(Tracker& t, MenuStart how, POINT pt, char ch) {
    Window* top = TopOf(t);
    Menu* bar = BarOf(t);
    switch (how) {
    case MenuStart::System: {
        if (!(top->style & WS_SYSMENU)) return false;
        t.system = true;
        OpenPopup(t, GetSystemMenu(t.hwnd, FALSE), 0, POINT{0, 0}, std::nullopt, true);
        return true;
    }
    case MenuStart::Keyboard:
        if (!bar || FirstSelectable(*bar) < 0) return false;
        t.barSel = FirstSelectable(*bar);
        DrawBar(*top, t.barSel);
        return true;
    // A bar item without a popup is chosen at once, which sets done and needs no loop.
    case MenuStart::Mnemonic: ActivateBarItem(t, bar ? FindMnemonic(*bar, ch) : -1); return !t.done;
    case MenuStart::Mouse: {
        Hit h = HitTest(t, pt);
        if (h.item < 0) return false;
        t.mouseDown = true;
        OpenBarItem(t, h.item, false);
        return true;
    }
    }
    return false;
}

}  // namespace

void MenuNoteDrawn(Window& top, const RECT& r) {
    if (active && active->hwnd == top.handle) active->drawn.Add(r);
}

void TrackMenu(HWND hwnd, MenuStart how, POINT pt, char ch) {
    Window* top = Find(hwnd);
    // One menu at a time: a handler run from the loop may come back here while active is set.
    if (active || !top || top->IsChild() || !ReallyVisible(*top)) return;
    EnsureSurface(*top);
    Menu* bar = FindMenu(top->menu);
    if (how == MenuStart::Mnemonic && (!bar || FindMnemonic(*bar, ch) < 0)) {
        MessageBeep(0);
        return;
    }
    Tracker t;
    t.hwnd = hwnd;
    active = &t;
    HMENU first = how == MenuStart::System ? GetSystemMenu(hwnd, FALSE) : top->menu;
    SendMessage(hwnd, WM_INITMENU, static_cast<WPARAM>(HandleValue(first)), 0);
    SetCapture(hwnd);
    bool open = Find(hwnd) && Start(t, how, pt, ch);
    while (open && !t.done) {
        MSG m;
        NextMessage(&m, std::nullopt);
        if (m.message == WM_QUIT) {
            // Put back for the message loop outside, which has to see the quit too.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (IsKeyMessage(m.message)) {
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
                Key(t, m.wParam, static_cast<char>((static_cast<DWORD>(m.lParam) >> 16) & 0xFF));
        } else if (IsMouseMessage(m.message)) {
            Window* w = TopLevel(m.hwnd);
            if (w && w->handle == hwnd) Mouse(t, ClientButton(m.message), SurfacePointOf(m, hwnd));
        } else {
            // Paints, timers and the rest still reach the program, which may draw under the popups
            // or destroy the window.
            DispatchMessage(&m);
        }
        if (!Find(hwnd)) {
            // With the window its surface is gone, so there is nothing to restore.
            active = nullptr;
            return;
        }
        Repair(t);
    }
    if (Window* w = Find(hwnd)) {
        CloseAbove(t, 0);
        DrawBar(*w, -1);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    active = nullptr;
    // Posted after active is cleared, so the command's handler may open a menu again.
    if (t.chosen) PostMessage(hwnd, t.system ? WM_SYSCOMMAND : WM_COMMAND, *t.chosen, 0);
}

}  // namespace user
