// Typing that only the compositor sees (a native Wayland program's keys)
// holds a due break as X programs' keys do, and the wait for the pause
// sleeps between its looks.
#include <gtest/gtest.h>

#include "support/program.h"

namespace {

TEST(CompositorTyping, ABreakWaitsForAPauseInTypingOnlyTheCompositorSees) {
    // The break at 10:01:00; keys every 300 ms from 55 s to 70 s after the start.
    kvtest::Program p("[Kestravoln]\neHour=0\neMin=1\nanimate=0\n", 10, 0, 0);
    p.desk().compositorNotices = true;
    p.desk().inputReach = backend::InputReach::XPrograms;
    const uint64_t start = p.desk().NowMs();
    for (uint64_t t = 55000; t <= 70000; t += 300) p.desk().InjectCompositorActivity(start + t);
    p.Run(60000);
    const uint64_t waitsAtTheBreak = p.desk().waits;
    ASSERT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 60000));
    EXPECT_EQ(p.desk().NowMs() - start, 71000u) << "restored a second after the last key";
    EXPECT_LT(p.desk().waits - waitsAtTheBreak, 60u) << "about two looks a second while the user types";
}

}  // namespace
