// The program's presence between its windows: an item in the desktop's
// status area, notices, and a look at what the user is doing fullscreen.
#pragma once

#include "platform/types.h"

constexpr int STATUSITEM_ICONS = 5;

struct STATUSITEM {
    HWND hwnd;              // receives the commands as WM_COMMAND
    HICON hIcon[STATUSITEM_ICONS];  // the picture drawn for each size hosts draw; 0: none
    LPCSTR title;
    LPCSTR tooltip;         // the heading
    LPCSTR tooltipText;     // the text under it; hosts are told when it changes
    HMENU hMenu;            // a popup menu: its item ids are the commands
    UINT activateCommand;   // sent for a click on the item
    UINT checkCommand;      // the menu item shown with a check box, checked or not
};

// Shows the item, or brings a shown one up to date (call it again after
// changing the menu or the tooltip). Where the desktop has no status area
// nothing shows. Where the program's icon is installed in the desktop's icon
// theme, hosts are offered its name as well.
BOOL SetStatusItem(const STATUSITEM* item);

constexpr int NOTICE_ACTIONS = 2;

struct NOTICE {
    HWND hwnd;  // receives the actions as WM_COMMAND
    LPCSTR summary;
    LPCSTR body;
    UINT actionCommand[NOTICE_ACTIONS];  // 0: no action
    LPCSTR actionText[NOTICE_ACTIONS];
};

// Shows a desktop notification under the program's own id; showing the same
// id again replaces it.
BOOL ShowNotice(UINT id, const NOTICE* notice);
void WithdrawNotice(UINT id);

// TRUE while the active window is another program's and fullscreen.
BOOL IsOtherWindowFullscreen();
