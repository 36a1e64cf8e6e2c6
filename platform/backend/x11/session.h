// What kind of session the program runs in, and whose input it can see
// there. Plain rules without Xlib.
#pragma once

#include "platform/backend/backend.h"

namespace x11 {

// A Wayland session runs X programs through XWayland, which is given only
// their input.
bool IsWaylandSession(const char* waylandDisplay, const char* sessionType);

// xinput: the server's raw events (every X program's keys); devices: the
// input devices are read (every key of the machine, on Wayland only).
backend::InputReach ReachOf(bool waylandSession, bool xinput, bool devices);

}  // namespace x11
