// Key and button moves taken from a device's stream of input events.
#include "platform/backend/devices/event_stream.h"

namespace devices {

bool IsTypingKey(unsigned code) {
    return code < BTN_MISC || (code >= KEY_OK && code < BTN_DPAD_UP) || (code > BTN_DPAD_RIGHT && code < BTN_TRIGGER_HAPPY);
}

int MouseButton(unsigned code) {
    switch (code) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    }
    return 0;
}

// Auto-repeats (value 2) are no key the user moved: raw X events carry none
// either.
void EventStream::Feed(std::span<const input_event> events) {
    for (const input_event& e : events) {
        if (e.type == EV_SYN) {
            if (e.code == SYN_DROPPED)
                dropping_ = true;
            else if (e.code == SYN_REPORT)
                dropping_ = false;
            continue;
        }
        if (dropping_ || e.type != EV_KEY || (e.value != 0 && e.value != 1)) continue;
        const bool up = e.value == 0;
        if (IsTypingKey(e.code))
            push_({.kind = backend::Event::Kind::GlobalKey, .up = up});
        else if (int button = MouseButton(e.code))
            push_({.kind = backend::Event::Kind::GlobalButton, .up = up, .button = button});
    }
}

}  // namespace devices
