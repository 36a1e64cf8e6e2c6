// What the program takes from an input device's event stream: key presses
// and releases (no key code is kept, only that a key moved) and presses and
// releases of the three mouse buttons. Plain logic over struct input_event.
#pragma once

#include <linux/input.h>

#include <functional>
#include <span>

#include "platform/backend/backend.h"

namespace devices {

class EventStream {
public:
    // Each key or button change found, as a global input event.
    explicit EventStream(std::function<void(const backend::Event&)> push) : push_(std::move(push)) {}
    void Feed(std::span<const input_event> events);

private:
    std::function<void(const backend::Event&)> push_;
    // After SYN_DROPPED the events up to the next SYN_REPORT are a broken
    // frame: they are left out.
    bool dropping_ = false;
};

// Codes of keys that are typed (not buttons of mice, pads or pens).
bool IsTypingKey(unsigned code);
// 1 left, 2 middle, 3 right; 0 for any other code.
int MouseButton(unsigned code);

}  // namespace devices
