// The registered resets of program-wide state, run in reverse order between
// tests.
#include "platform/kernel/layer_state.h"

#include <cstring>
#include <functional>
#include <vector>

namespace kv {

static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

StateReset::StateReset(void (*reset)()) { Resets().emplace_back(reset); }

void StateReset::Keep(void* object, size_t size) {
    const auto* bytes = static_cast<const std::byte*>(object);
    Resets().emplace_back([object, start = std::vector<std::byte>(bytes, bytes + size)] {
        std::memcpy(object, start.data(), start.size());
    });
}

void ResetLayerState() {
    // Later registrations depend on earlier ones (windows hold GDI objects),
    // so drop them in reverse.
    auto& r = Resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

}  // namespace kv
