// Menu records, for the menu bar, popups and the system menu. Not for the program.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/user/window.h"

namespace user {

struct MenuItem {
    UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_HELP
    UINT id = 0;
    HMENU popup = nullptr;
    std::string text;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
// The menu of the window's class, loaded afresh for the window.
HMENU ClassMenu(const WindowClass& cls, HINSTANCE inst);
void DestroyWindowMenus(Window& w);

}  // namespace user
