// The pointer's last move known without a wake-up for each one: raw motion
// asked for again only after a rest.
#include "platform/backend/x11/pointer_idle.h"

#include <algorithm>

namespace x11 {

uint64_t PointerIdle::IdleMs(uint64_t nowMs) {
    if (!askedAtMs_) askedAtMs_ = nowMs;
    const uint64_t since = std::max(*askedAtMs_, movedAtMs_.value_or(0));
    return nowMs - since;
}

bool PointerIdle::Watching(uint64_t nowMs) const {
    return askedAtMs_ && (!movedAtMs_ || nowMs - *movedAtMs_ >= kMotionRestMs);
}

}  // namespace x11
