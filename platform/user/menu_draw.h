// Layout and drawing of the menu bar and of popup menus on a top-level
// window's surface. Not for the program.
#pragma once

#include <string>
#include <vector>

#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace user {

// An item's text as shown: without '\b', split at a tab into label and
// right-aligned part.
struct MenuText {
    std::string label;
    std::string right;
};
MenuText SplitMenuText(const std::string& text);
// The lower-case mnemonic character of a label ("&File" -> 'f'), or 0.
char Mnemonic(const std::string& text);
// The first item of the menu with the mnemonic, or -1.
int FindMnemonic(const Menu& menu, char ch);
bool Selectable(const MenuItem& item);
bool Choosable(const MenuItem& item);

// Item rectangles of the bar on the surface; MF_HELP items and those after
// them stand at the right end.
std::vector<RECT> LayoutBar(const Menu& menu, int surfaceWidth);
// Draws the window's menu bar with one item highlighted (-1: none).
void DrawBar(Window& top, int selected);

struct PopupLayout {
    SIZE size{0, 0};
    std::vector<RECT> items;  // relative to the popup's top-left corner
};
PopupLayout LayoutPopup(const Menu& menu);
// Draws a popup whose top-left corner is at origin on the surface.
void DrawPopup(Window& top, const Menu& menu, const PopupLayout& layout, POINT origin, int selected);

}  // namespace user
