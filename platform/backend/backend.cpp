#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>

namespace backend {

static std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> current;
    return current;
}

Backend& Current() {
    if (!Slot()) {
        std::fputs("kestravoln: no display backend installed\n", stderr);
        std::abort();
    }
    return *Slot();
}

void Install(std::unique_ptr<Backend> b) { Slot() = std::move(b); }

bool Installed() { return Slot() != nullptr; }

}  // namespace backend
