// System-wide key and button events, and the pointer's motion: XInput2 raw
// events on the root window.
#pragma once

#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

// What one event of the extension stands for.
struct RawEvent {
    std::optional<backend::Event> global;  // a key or button for the hooks
    bool moved = false;                    // the pointer moved
};

class GlobalInput {
public:
    // Looks for XInput 2.2; false when the server lacks it.
    bool Init(Display* dpy, Window root);
    bool Available() const { return available_; }
    // The keys and buttons the hooks count, and the pointer's motion: one
    // selection on the root holds both.
    void Watch(bool keysAndButtons);
    void WatchMotion(bool motion);
    bool WatchingMotion() const { return motion_; }
    // nullopt for an event that is not one of the extension's.
    std::optional<RawEvent> Translate(XEvent& e);

private:
    void Select();

    Display* dpy_ = nullptr;
    Window root_ = 0;
    int opcode_ = -1;
    bool available_ = false;
    bool keysAndButtons_ = false;
    bool motion_ = false;
};

}  // namespace x11
