// Keyboard focus, activation and mouse capture. Not for the program.
#pragma once

#include "platform/types.h"

namespace user {

void ForgetFocusAndCapture(HWND hwnd);
// A disabled window gives up the focus it or its children had.
void WindowDisabled(HWND hwnd);
// Activates a top-level window (the layer's idea of the active window) and
// sends WM_ACTIVATE; the backend is told when fromDesktop is false.
void Activate(HWND top, bool fromDesktop);

}  // namespace user
