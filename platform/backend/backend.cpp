// The installed backend: one slot, filled by the program's main or by a test.
#include "platform/backend/backend.h"

#include <algorithm>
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

int Scale() { return Installed() ? std::clamp(Current().Scale(), 1, 3) : 1; }

int ChooseScale(const char* gdkScale, int xftDpi) {
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        long v = std::strtol(gdkScale, &end, 10);
        // The whole text must be a number: "2" gives 2 and "5" gives 3, while "1.5" and "0" fall
        // through to the dpi.
        if (*end == '\0' && v >= 1) return static_cast<int>(std::min(v, 3L));
    }
    if (xftDpi >= 240) return 3;
    if (xftDpi >= 144) return 2;
    return 1;
}

}  // namespace backend
