// Menu records: the menu bar, popups and the system menu, their items and
// checks.
#include "platform/user/menu.h"

#include <cstring>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/user.h"

namespace user {

// A static inside the function is built at the first call, so the table exists however early it is
// needed.
static kv::HandleTable<Menu>& Menus() {
    static kv::HandleTable<Menu> table;
    return table;
}
static const kv::StateReset reset([] { Menus() = kv::HandleTable<Menu>(); });

Menu* FindMenu(HMENU menu) { return Menus().Get(menu); }

static HMENU NewMenu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    return HandleFromValue<HMENU>(Menus().Add(std::move(m)));
}

// The item with a command id anywhere in the menu tree, or at a position.
static MenuItem* FindItem(HMENU menu, UINT id, UINT flags) {
    Menu* m = FindMenu(menu);
    if (!m) return nullptr;
    // A position counts separators and refers to this menu alone; submenus are not entered.
    if (flags & MF_BYPOSITION) return id < m->items.size() ? &m->items[id] : nullptr;
    // Depth first, so the first of several equal ids wins. Popup items and separators are passed
    // over because their id is not a command; a popup item's stays 0 and would answer to a search
    // for 0.
    for (MenuItem& it : m->items) {
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == id) return &it;
        if (it.flags & MF_POPUP)
            if (MenuItem* found = FindItem(it.popup, id, flags)) return found;
    }
    return nullptr;
}

void DestroyWindowMenus(Window& w) {
    if (w.menu) DestroyMenu(w.menu);
    if (w.sysMenu) DestroyMenu(w.sysMenu);
    w.menu = w.sysMenu = nullptr;
}

static HMENU StandardSystemMenu(const Window& w) {
    HMENU m = NewMenu(true);
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    if (w.style & WS_MINIMIZEBOX) AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close");
    return m;
}

}  // namespace user

HMENU CreateMenu() { return user::NewMenu(false); }
HMENU CreatePopupMenu() { return user::NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    // Leaving the table before the submenus are visited ends the recursion even if one of them
    // leads back to this menu.
    std::unique_ptr<user::Menu> m = user::Menus().Remove(menu);
    if (!m) return FALSE;
    for (user::MenuItem& it : m->items)
        if (it.flags & MF_POPUP) DestroyMenu(it.popup);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    user::Window* w = user::Find(hwnd);
    return w && !w->IsChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    user::Window* w = user::Find(hwnd);
    if (!w || w->IsChild()) return FALSE;
    RECT before;
    GetWindowRect(hwnd, &before);
    // Only the handle is replaced; the former menu stays in the table until someone destroys it.
    w->menu = menu;
    // The window keeps its outer size; the client area gives way to the bar.
    MoveWindow(hwnd, before.left, before.top, before.right - before.left, before.bottom - before.top, TRUE);
    DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    user::Window* w = user::Find(hwnd);
    if (!w || w->IsChild()) return nullptr;
    // Reverting drops the changed menu and returns null; the next call without revert builds a
    // standard one.
    if (revert) {
        if (w->sysMenu) DestroyMenu(w->sysMenu);
        w->sysMenu = nullptr;
        return nullptr;
    }
    if (!w->sysMenu) w->sysMenu = user::StandardSystemMenu(*w);
    return w->sysMenu;
}

BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, LPCSTR text) {
    user::Menu* m = user::FindMenu(menu);
    if (!m) return FALSE;
    user::MenuItem it;
    it.flags = flags & ~MF_END;
    if (flags & MF_POPUP) {
        it.popup = HandleFromValue<HMENU>(idOrPopup);
        // A submenu has to exist before it is attached; with an unknown handle nothing is
        // appended.
        if (!user::FindMenu(it.popup)) return FALSE;
    } else {
        it.id = static_cast<UINT>(idOrPopup);
    }
    if (!(flags & MF_SEPARATOR) && text) it.text = text;
    m->items.push_back(std::move(it));
    return TRUE;
}

UINT CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    user::MenuItem* it = user::FindItem(menu, id, flags);
    // Zero is a valid answer, meaning unchecked, so a missing item is reported with all bits set.
    if (!it) return static_cast<UINT>(-1);
    UINT old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    user::MenuItem* it = user::FindItem(menu, id, flags);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so flags without either of them enable the item.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    user::MenuItem* it = user::FindItem(menu, id, flags);
    return it ? it->flags : static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU menu) {
    user::Menu* m = user::FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    user::Menu* m = user::FindMenu(menu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const user::MenuItem& it = m->items[pos];
    // A popup item has no command id and gives the same answer as a bad position.
    return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    user::Menu* m = user::FindMenu(menu);
    if (!m || pos < 0 || pos >= static_cast<int>(m->items.size())) return nullptr;
    return (m->items[pos].flags & MF_POPUP) ? m->items[pos].popup : nullptr;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buf, int room, UINT flags) {
    user::MenuItem* it = user::FindItem(menu, id, flags);
    if (!it || !buf || room <= 0) return 0;
    // One byte is kept for the terminator: "&Restore" with room for 5 is copied as "&Res" and 4 is
    // returned.
    size_t n = std::min(it->text.size(), static_cast<size_t>(room - 1));
    std::memcpy(buf, it->text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
