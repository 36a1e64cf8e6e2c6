// The bounds on the user's idle time that a compositor's idle notices give.
#include "platform/backend/idle_watches.h"

#include <algorithm>

namespace backend {

void IdleWatches::Reset(std::span<const uint64_t> marksMs) {
    watches_.clear();
    for (uint64_t mark : marksMs) watches_.push_back({mark, false, 0});
}

bool IdleWatches::AnyIdle() const {
    return std::any_of(watches_.begin(), watches_.end(), [](const Watch& w) { return w.idle; });
}

void IdleWatches::Seed(uint64_t idleMs, uint64_t nowMs) {
    const uint64_t lastInput = nowMs - std::min(idleMs, nowMs);
    for (Watch& w : watches_)
        if (w.markMs <= idleMs) w = {w.markMs, true, lastInput + w.markMs};
}

// A notice that comes late, or twice, proves no more than the first.
void IdleWatches::Idled(size_t i, uint64_t atMs) {
    if (i >= watches_.size() || watches_[i].idle) return;
    watches_[i].idle = true;
    watches_[i].idleSinceMs = atMs;
}

void IdleWatches::Resumed() {
    for (Watch& w : watches_) w.idle = false;
}

uint64_t IdleWatches::IdleMs(uint64_t nowMs) const {
    uint64_t proven = 0;
    for (const Watch& w : watches_)
        if (w.idle) proven = std::max(proven, nowMs - std::min(w.idleSinceMs, nowMs) + w.markMs);
    return proven;
}

}  // namespace backend
