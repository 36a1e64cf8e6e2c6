// Menus loaded from a module's resources, and the menu of a window's class.
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

namespace user {

static void AppendItems(HMENU menu, const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& it : items) {
        if (it.flags & MF_POPUP) {
            // The submenu's handle takes the place of the command id in AppendMenu.
            HMENU sub = CreatePopupMenu();
            AppendItems(sub, it.children);
            AppendMenu(menu, it.flags, HandleValue(sub), it.text.c_str());
        } else {
            AppendMenu(menu, it.flags, it.id, it.text.c_str());
        }
    }
}

HMENU ClassMenu(const WindowClass& cls, HINSTANCE inst) {
    if (!cls.menuName.empty()) return LoadMenu(inst, cls.menuName.c_str());
    if (cls.menuId) return LoadMenu(inst, MAKEINTRESOURCE(static_cast<int>(cls.menuId)));
    return nullptr;
}

}  // namespace user

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    std::vector<res::MenuItem> items;
    // No resource, no menu: nothing has been created yet.
    if (!res::FindMenu(inst, name, items)) return nullptr;
    HMENU menu = CreateMenu();
    user::AppendItems(menu, items);
    return menu;
}
