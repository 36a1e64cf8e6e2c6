// What a compositor's idle notices tell of the user's idle time. For each
// mark the compositor says "idle for the mark's time, as of now" and later
// "active again"; between notices only bounds are known, so a caller gets
// exact answers at the marks it asked for and the least proven time between.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace backend {

class IdleWatches {
public:
    // New watches, each active (a compositor counts a new watch's time from
    // its creation).
    void Reset(std::span<const uint64_t> marksMs);
    size_t Count() const { return watches_.size(); }
    uint64_t Mark(size_t i) const { return watches_[i].markMs; }
    bool AnyIdle() const;

    // The user was already idle for idleMs at nowMs (a source that can be
    // asked once, at the start).
    void Seed(uint64_t idleMs, uint64_t nowMs);
    // Watch i has seen its mark's time without input, at atMs.
    void Idled(size_t i, uint64_t atMs);
    // Input again: every watch is active.
    void Resumed();

    // The idle time the notices prove at nowMs: 0 while every watch is active.
    uint64_t IdleMs(uint64_t nowMs) const;

private:
    struct Watch {
        uint64_t markMs;
        bool idle;
        uint64_t idleSinceMs;  // when the mark was crossed
    };
    std::vector<Watch> watches_;
};

}  // namespace backend
