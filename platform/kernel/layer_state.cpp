#include "platform/kernel/layer_state.h"

#include <vector>

namespace kv {

static std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

StateReset::StateReset(void (*reset)()) { Resets().push_back(reset); }

void ResetLayerState() {
    // Later registrations depend on earlier ones (windows hold GDI objects),
    // so drop them in reverse.
    auto& r = Resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

}  // namespace kv
