// System-wide key and button events: XInput2 raw events on the root window.
#pragma once

#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

class GlobalInput {
public:
    // Looks for XInput 2.2; false when the server lacks it.
    bool Init(Display* dpy, Window root);
    bool Available() const { return available_; }
    void Watch(bool watch);
    // The global event that a generic event of the extension stands for.
    std::optional<backend::Event> Translate(XEvent& e);

private:
    Display* dpy_ = nullptr;
    Window root_ = 0;
    int opcode_ = -1;
    bool available_ = false;
};

}  // namespace x11
