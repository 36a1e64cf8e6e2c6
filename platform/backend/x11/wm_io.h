// What the backend reads from and sends to the window manager through the
// server, beyond writing its own properties: list properties and client
// messages to the root window.
#pragma once

#include <array>
#include <vector>

#include "platform/backend/x11/xlib.h"

namespace x11 {

// A list property of 32-bit items (atoms, windows, numbers), at most
// maxItems of them; empty when it is absent, of another type or of another
// format.
std::vector<unsigned long> ReadLongs(Display* dpy, Window w, Atom property, Atom type, long maxItems);

// A message about window w to whoever manages the root window's children:
// the window manager's requests of EWMH.
void SendRootMessage(Display* dpy, Window root, Window w, Atom type, const std::array<long, 5>& data);

}  // namespace x11
