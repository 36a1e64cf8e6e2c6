// The pointer's idle time with motion watched only now and then.
#include <gtest/gtest.h>

#include "platform/backend/x11/pointer_idle.h"

namespace {

using x11::kMotionRestMs;
using x11::PointerIdle;

TEST(PointerIdle, NothingIsWatchedUntilTheFirstQuestion) {
    PointerIdle p;
    EXPECT_FALSE(p.Watching(5000));
    EXPECT_EQ(p.IdleMs(5000), 0u);  // nothing proves an absence before
    EXPECT_TRUE(p.Watching(5000));
    EXPECT_EQ(p.IdleMs(65000), 60000u);
}

// A move stops the watch for a rest, so that a moving pointer costs one
// wake-up a rest; the idle time counts from the move meanwhile.
TEST(PointerIdle, AMoveRestsTheWatchAndRestartsTheCount) {
    PointerIdle p;
    p.IdleMs(1000);
    p.Moved(4000);
    const struct {
        uint64_t nowMs, idleMs;
        bool watching;
    } steps[] = {
        {4000, 0, false},
        {4000 + kMotionRestMs - 1, kMotionRestMs - 1, false},
        {4000 + kMotionRestMs, kMotionRestMs, true},
        {4000 + 5 * kMotionRestMs, 5 * kMotionRestMs, true},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(p.IdleMs(s.nowMs), s.idleMs) << s.nowMs;
        EXPECT_EQ(p.Watching(s.nowMs), s.watching) << s.nowMs;
    }
}

}  // namespace
