// What kind of session the program runs in, and whose input it can see
// there. Plain rules without Xlib.
#pragma once

#include <functional>
#include <string>

#include "platform/backend/backend.h"

namespace x11 {

// A Wayland session runs X programs through XWayland, which is given only
// their input.
bool IsWaylandSession(const char* waylandDisplay, const char* sessionType);

// xinput: the server's raw events (every X program's keys); devices: the
// input devices are read (every key of the machine, on Wayland only).
backend::InputReach ReachOf(bool waylandSession, bool xinput, bool devices);

// Whether a session bus may answer where sd-bus looks for it: each address
// of DBUS_SESSION_BUS_ADDRESS, else the socket "bus" in XDG_RUNTIME_DIR.
// False only where none can: no address at all, or each a unix socket path
// that names nothing (exists tells). A session without a bus then never
// loads the bus's module.
bool SessionBusMayAnswer(const char* address, const char* runtimeDir,
                         const std::function<bool(const std::string&)>& exists);

}  // namespace x11
