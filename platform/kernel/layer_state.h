// Program-wide state of the layer can be reset between tests; each part of
// the layer registers how to drop its state.
#pragma once

namespace kv {

class StateReset {
public:
    explicit StateReset(void (*reset)());
};

// Drops every window, class, timer, hook, queued message and GDI object.
void ResetLayerState();

}  // namespace kv
