// Windows kept on the screen: when they are placed, and when the screen
// changes size under them. Not for the program.
#pragma once

#include "platform/types.h"

namespace user {

// r moved as little as it takes to lie on a screen of screen's size: its
// left and top edges stay on it when r is the larger.
RECT KeptOnScreen(const RECT& r, SIZE screen);
// The same for a top-level window, in the layer's pixels; moves it when it
// has to.
void KeepOnScreen(HWND hwnd);
// The screen has a new size: every top-level window hears it
// (WM_DISPLAYCHANGE), and is kept on the screen unless it places itself.
void ScreenChanged();

}  // namespace user
