// The menu loop: a nested message loop that runs while a menu of a top-level
// window is open. Not for the program.
#pragma once

#include "platform/types.h"
#include "platform/user/window.h"

namespace user {

enum class MenuStart {
    Mouse,     // a press on the bar at a surface point
    Keyboard,  // Alt pressed and released, or F10: the first bar item highlighted
    Mnemonic,  // Alt and a letter: that bar item opened or chosen
    System,    // Alt and Space: the system menu
};

// Returns when the menu has closed; a chosen item is posted to the window as
// WM_COMMAND, or WM_SYSCOMMAND for the system menu.
void TrackMenu(HWND top, MenuStart how, POINT surfacePt, char mnemonic);
// The program drew on the surface while a menu is open over it.
void MenuNoteDrawn(Window& top, const RECT& surfaceRect);
// Default handling of the keys and the bar press that open menus.
LRESULT MenuDefaultKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A key or accelerator consumed while Alt was down: its release opens no menu.
void CancelAltTap();

}  // namespace user
