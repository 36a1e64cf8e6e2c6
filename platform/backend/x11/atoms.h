// The window-manager atoms the backend speaks (ICCCM and EWMH).
#pragma once

#include "platform/backend/x11/xlib.h"

namespace x11 {

struct Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom wmState;
    Atom utf8String;
    Atom netWmName;
    Atom netWmIconName;
    Atom netWmIcon;
    Atom netWmState;
    Atom netWmStateModal;
    Atom netWmStateHidden;
    Atom netWmStateAbove;
    Atom netWmStateDemandsAttention;
    Atom netWmStateFocused;
    Atom netWmStateFullscreen;
    Atom netWmWindowType;
    Atom netWmWindowTypeDialog;
    Atom netWmWindowTypeNormal;
    Atom netWmUserTime;
    Atom netActiveWindow;
    Atom netSupportingWmCheck;
    Atom netSupported;
    Atom netWmActionMinimize;
    Atom netWmAllowedActions;
    Atom netWmPid;
    Atom motifWmHints;
    Atom serverTime;  // the program's own, written only to learn the server's time

    void Load(Display* dpy);
};

}  // namespace x11
