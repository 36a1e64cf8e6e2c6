// XInput2 raw key, button and motion events on the root window, selected only
// while they are wanted.
#include "platform/backend/x11/global_input.h"

#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

bool GlobalInput::Init(Display* dpy, Window root) {
    dpy_ = dpy;
    root_ = root;
    int event = 0, error = 0;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode_, &event, &error)) return false;
    // 2.2: with an older version the server drops button releases and the
    // events that arrive while another client holds a grab.
    int major = 2, minor = 2;
    if (XIQueryVersion(dpy, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) return false;
    available_ = true;
    return true;
}

void GlobalInput::Watch(bool keysAndButtons) {
    keysAndButtons_ = keysAndButtons;
    Select();
}

void GlobalInput::WatchMotion(bool motion) {
    if (motion == motion_) return;
    motion_ = motion;
    Select();
}

void GlobalInput::Select() {
    if (!available_) return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Only what the hooks count, key releases and button presses: every
    // event selected is a wake-up while the user types.
    if (keysAndButtons_) {
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
    }
    if (motion_) XISetMask(bits, XI_RawMotion);
    // Master devices only: all devices would deliver each event twice, once
    // from the slave and once from its master.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(dpy_, root_, &mask, 1);
}

std::optional<RawEvent> GlobalInput::Translate(XEvent& e) {
    if (!available_ || e.type != GenericEvent || e.xcookie.extension != opcode_) return std::nullopt;
    RawEvent out;
    if (!XGetEventData(dpy_, &e.xcookie)) return out;
    const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
    backend::Event ev;
    switch (e.xcookie.evtype) {
    case XI_RawKeyRelease: {
        ev.kind = backend::Event::Kind::GlobalKey;
        KeySym sym = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(raw->detail), 0, 0);
        ev.vk = VirtualKeyFromKeysym(static_cast<uint32_t>(sym));
        ev.up = true;
        out.global = ev;
        break;
    }
    case XI_RawButtonPress:
        // Buttons 4 and up are the wheel: no button of the hooks.
        if (raw->detail >= 1 && raw->detail <= 3) {
            ev.kind = backend::Event::Kind::GlobalButton;
            ev.button = raw->detail;
            out.global = ev;
        }
        break;
    case XI_RawMotion: out.moved = true; break;
    }
    XFreeEventData(dpy_, &e.xcookie);
    return out;
}

}  // namespace x11
