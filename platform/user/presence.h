// The program's presence between its windows: an item in the desktop's
// status area, notices, and a look at what the user is doing fullscreen.
#pragma once

#include "platform/types.h"

constexpr int STATUSITEM_ICONS = 5;
constexpr int STATUSITEM_CHECKS = 4;

struct STATUSITEM {
    HWND hwnd;              // receives the commands as WM_COMMAND
    HICON hIcon[STATUSITEM_ICONS];  // the picture drawn for each size hosts draw; 0: none
    LPCSTR title;
    LPCSTR tooltip;         // the heading
    LPCSTR tooltipText;     // the text under it; hosts are told when it changes
    HMENU hMenu;            // a popup menu: its item ids are the commands
    UINT activateCommand;   // sent for a click on the item
    UINT checkCommands[STATUSITEM_CHECKS];  // the menu items shown with a check box, checked or not; 0: none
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
// TRUE once the desktop's notification server has answered: a notice shown
// now can be seen.
BOOL CanShowNotices();

// TRUE while the active window is another program's and fullscreen.
BOOL IsOtherWindowFullscreen();

// How long the user has been away from the keyboard and the pointer:
// milliseconds on the tick clock since the last input anywhere on the
// desktop that the layer can see (keys elsewhere while a hook is installed
// or a threshold is set). IDLE_ANY counts every key, click and pointer
// motion; IDLE_KEYS counts keys, and also activity that a source reports
// without saying what it was (a compositor's word that the user is active).
// Any other value gives 0.
enum { IDLE_KEYS = 1, IDLE_ANY = 2 };
DWORD GetUserIdleTime(UINT what);
// The idle time the program compares GetUserIdleTime(what) with, 0 for none.
// Some desktops tell idle time only when it crosses such a mark: there the
// answer is exact at the marks set and between them the least time proven.
BOOL SetUserIdleThreshold(UINT what, DWORD ms);
