// Pointer motion for time away, without a wake-up for each move: the
// server's raw motion is asked for until the next move, then left off for
// kMotionRestMs. A user who is away costs nothing; one who moves the
// pointer, a wake-up a rest. The server's own idle counter is no help here:
// a program that keeps the screen saver off (a video player) resets it, and
// an absent user would count as present. Plain logic without Xlib.
#pragma once

#include <cstdint>
#include <optional>

namespace x11 {

// The idle time told may run up to this much ahead of the truth, while the
// pointer moves unwatched.
inline constexpr uint64_t kMotionRestMs = 10000;

class PointerIdle {
public:
    // Since the pointer was last seen moving, or since the first question.
    uint64_t IdleMs(uint64_t nowMs);
    void Moved(uint64_t nowMs) { movedAtMs_ = nowMs; }
    // Whether raw motion is to be selected now: once asked, and not while
    // resting after a move.
    bool Watching(uint64_t nowMs) const;

private:
    std::optional<uint64_t> askedAtMs_;
    std::optional<uint64_t> movedAtMs_;
};

}  // namespace x11
