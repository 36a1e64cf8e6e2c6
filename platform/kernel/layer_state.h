// Program-wide state can be reset between tests: each part of the layer
// registers how to drop its state, and the program registers the values it
// starts with, to have them put back.
#pragma once

#include <cstddef>
#include <type_traits>

namespace kv {

class StateReset {
public:
    explicit StateReset(void (*reset)());
    // Keeps what these objects hold now, at start-up, and puts it back on
    // each reset.
    template <class... T>
        requires(sizeof...(T) > 0 && (std::is_trivially_copyable_v<T> && ...))
    explicit StateReset(T&... objects) {
        (Keep(&objects, sizeof objects), ...);
    }

private:
    static void Keep(void* object, size_t size);
};

// Drops every window, class, timer, hook, queued message, GDI object and
// loaded module, and puts the program's kept values back.
void ResetLayerState();

}  // namespace kv
