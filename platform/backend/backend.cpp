#include "platform/backend/backend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace backend {

static std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> current;
    return current;
}

Backend& Current() {
    if (!Slot()) {
        std::fprintf(stderr, "%s: no display backend installed\n", program_invocation_short_name);
        std::abort();
    }
    return *Slot();
}

void Install(std::unique_ptr<Backend> b) { Slot() = std::move(b); }

bool Installed() { return Slot() != nullptr; }

}  // namespace backend
