// Every X header the backend uses, included in one place (xcb for the few
// requests that Xlib would copy or convert first): Xlib defines
// None, Expose, FocusIn and FocusOut as macros, which would break the
// layer's event kinds of the same names. They become constants here.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace x11 {
inline constexpr long kNone = None;
inline constexpr int kExpose = Expose;
inline constexpr int kFocusIn = FocusIn;
inline constexpr int kFocusOut = FocusOut;
}  // namespace x11

#undef None
#undef Expose
#undef FocusIn
#undef FocusOut
