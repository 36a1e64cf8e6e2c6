// The activity ring: its start, its minutes in unsigned ticks, its wrap, and
// the hooks that count into it.
#include <vector>

#include "ring_fixture.h"

namespace {

struct ChainedCall {
    int code;
    WPARAM wParam;
    LPARAM lParam;
};
// Outlives a single test, so a test that counts its entries clears it first.
std::vector<ChainedCall> chained;

LRESULT Older(int code, WPARAM wParam, LPARAM lParam) {
    chained.push_back({code, wParam, lParam});
    // An arbitrary value that the hooks must hand back, which shows that they return the result of
    // the next hook.
    return 77;
}

// Bit 31 of lParam marks a key going up. The hook test also passes 0x80000000 alone, which still
// counts, so the lower bits play no part.
constexpr LPARAM kReleased = static_cast<LPARAM>(0xC0000001u);
constexpr LPARAM kPressed = 0x00000001;

TEST_F(Ring, StartUpHoldsTwoInSlotZero) {
    const struct {
        uint64_t uptimeMs;
        int16_t minute;
    } cases[] = {{120000, 1}, {60001, 1}, {60000, 0}, {30000, 0}};
    for (const auto& c : cases) {
        activityRing = ActivityRing{};
        // Leftovers in every slot show that the reset clears the ring: a total of 2 leaves room
        // for slot 0 only.
        Fill(9);
        ResetActivityRing();
        be->SetTickMs(c.uptimeMs);
        // The start tick is still 0 here, so the whole uptime counts as elapsed: 60001 ms moves to
        // slot 1, 60000 does not, and 120000 moves one slot, not two.
        AdvanceActivityMinute();  // the first tick runs before the clock is started
        activityRing.minuteStartTick = GetTickCount();
        EXPECT_EQ(activityRing.currentMinute, c.minute) << c.uptimeMs;
        EXPECT_EQ(activityRing.minuteCounts[0], 2);
        EXPECT_EQ(activityRing.minuteCounts[1], 0);
        EXPECT_EQ(ActivityTotal(), 2);
        EXPECT_EQ(ActivityMaximum(), 2);
        EXPECT_EQ(ActivityMinimum(), 2);
    }
}

TEST_F(Ring, MinuteEndsAfterMoreThanSixtySecondsInUnsignedTicks) {
    // The start tick 4294963200 lies 4096 ms before the 32-bit tick wraps. At 65536 the unsigned
    // difference is 69632 and the minute ends; at 50000 it is 54096 and the minute goes on.
    const struct {
        uint32_t startTick;
        uint64_t now;
        bool advances;
    } cases[] = {
        {0, 60000, false},
        {0, 60001, true},
        {4294963200u, 65536, true},
        {4294963200u, 50000, false},
        {1000, 600000, true},  // ten silent minutes move on by one
    };
    for (const auto& c : cases) {
        activityRing.currentMinute = 5;
        // A stale count from an earlier round of the ring, which has to be cleared when its slot
        // is entered and kept otherwise.
        activityRing.minuteCounts[6] = 44;
        activityRing.minuteStartTick = c.startTick;
        be->SetTickMs(c.now);
        AdvanceActivityMinute();
        EXPECT_EQ(activityRing.currentMinute, c.advances ? 6 : 5) << c.startTick << " -> " << c.now;
        EXPECT_EQ(activityRing.minuteCounts[6], c.advances ? 0 : 44);
        EXPECT_EQ(activityRing.minuteStartTick, c.advances ? static_cast<uint32_t>(c.now) : c.startTick);
        // After an advance the start tick equals now, so the elapsed time is 0 and a second call
        // does nothing. Silent minutes are not caught up.
        AdvanceActivityMinute();
        EXPECT_EQ(activityRing.currentMinute, c.advances ? 6 : 5) << "at most one minute per call";
    }
}

TEST_F(Ring, LastSlotAdvancesToSlotZeroAndClearsIt) {
    activityRing.currentMinute = 599;
    activityRing.minuteCounts[0] = 7;
    be->SetTickMs(60001);
    AdvanceActivityMinute();
    EXPECT_EQ(activityRing.currentMinute, 0);
    EXPECT_EQ(activityRing.minuteCounts[0], 0);
}

TEST_F(Ring, KeyboardHookCountsReleasesAndChainsEveryCall) {
    chained.clear();
    // Order matters: SetWindowsHook returns the hook installed before, so Older must go in first
    // to become the one that KEYBOARDFUNC chains to.
    SetWindowsHook(WH_KEYBOARD, Older);
    previousKeyboardHook = SetWindowsHook(WH_KEYBOARD, KEYBOARDFUNC);
    const struct {
        int code;
        LPARAM lParam;
        int16_t counted;
    } cases[] = {
        {HC_ACTION, kReleased, 1}, {HC_ACTION, kPressed, 0},    {HC_NOREMOVE, kReleased, 1},
        {-1, kReleased, 0},        {-32768, kReleased, 0},      {HC_ACTION, static_cast<LPARAM>(0x80000000u), 1},
    };
    for (const auto& c : cases) {
        activityRing.minuteCounts[0] = 0;
        EXPECT_EQ(KEYBOARDFUNC(c.code, 'A', c.lParam), 77);
        EXPECT_EQ(activityRing.minuteCounts[0], c.counted) << c.code << " " << c.lParam;
        ASSERT_FALSE(chained.empty());
        EXPECT_EQ(chained.back().code, c.code);
        EXPECT_EQ(chained.back().wParam, WPARAM('A'));
        EXPECT_EQ(chained.back().lParam, c.lParam);
    }
    // One entry for each call, including the uncounted ones: negative codes are passed on too.
    EXPECT_EQ(chained.size(), std::size(cases));
}

TEST_F(Ring, MouseHookCountsOnlyLeftAndRightPresses) {
    chained.clear();
    SetWindowsHook(WH_MOUSE, Older);
    previousMouseHook = SetWindowsHook(WH_MOUSE, MOUSEFUNC);
    const struct {
        int code;
        UINT message;
        int16_t counted;
    } cases[] = {
        {HC_ACTION, WM_LBUTTONDOWN, 1},   {HC_ACTION, WM_RBUTTONDOWN, 1},   {HC_NOREMOVE, WM_LBUTTONDOWN, 1},
        {HC_ACTION, WM_LBUTTONUP, 0},     {HC_ACTION, WM_RBUTTONUP, 0},     {HC_ACTION, WM_LBUTTONDBLCLK, 0},
        {HC_ACTION, WM_RBUTTONDBLCLK, 0}, {HC_ACTION, WM_MBUTTONDOWN, 0},   {HC_ACTION, WM_MOUSEMOVE, 0},
        {HC_ACTION, 0x00A1, 0},  // a press on a caption
        {-1, WM_LBUTTONDOWN, 0},
    };
    for (const auto& c : cases) {
        activityRing.minuteCounts[0] = 0;
        EXPECT_EQ(MOUSEFUNC(c.code, c.message, 1234), 77);
        EXPECT_EQ(activityRing.minuteCounts[0], c.counted) << std::hex << c.message << " code " << c.code;
        EXPECT_EQ(chained.back().wParam, c.message);
        EXPECT_EQ(chained.back().lParam, 1234);
    }
    EXPECT_EQ(chained.size(), std::size(cases));
}

TEST_F(Ring, HooksCountInTheOldMinuteThenRunTheClock) {
    be->SetTickMs(60001);
    // The release lands in slot 0 because counting comes before the clock; the other way round it
    // would be in slot 1.
    KEYBOARDFUNC(HC_ACTION, 'A', kReleased);
    EXPECT_EQ(activityRing.minuteCounts[0], 1);
    EXPECT_EQ(activityRing.currentMinute, 1);
    EXPECT_EQ(activityRing.minuteCounts[1], 0);

    // 120002 - 60001 is 60001 ms, just enough to end the second minute as well.
    be->SetTickMs(120002);
    MOUSEFUNC(-1, WM_LBUTTONDOWN, 0);
    EXPECT_EQ(activityRing.currentMinute, 2) << "a negative code still runs the clock";
    EXPECT_EQ(ActivityTotal(), 1);
}

// Four scripted keyboards in parallel reach 40 000 events a minute.
TEST_F(Ring, AFloodOfEventsStopsAtTheLargestCount) {
    // The tick stays at 0, so all 40000 releases and 20000 presses fall into slot 0. Without a
    // stop at 32767 the 16-bit counter would overflow.
    for (int i = 0; i < 40000; ++i) {
        KEYBOARDFUNC(HC_ACTION, 'A', kReleased);
        if (i % 2 == 0) MOUSEFUNC(HC_ACTION, WM_LBUTTONDOWN, 0);
    }
    EXPECT_EQ(activityRing.minuteCounts[0], 32767);
    EXPECT_EQ(ActivityMaximum(), 32767);
    EXPECT_EQ(ActivityMinimum(), 30000) << "a full minute is above the minimum's start";
    EXPECT_EQ(ActivityTotal(), 32767);
    be->SetTickMs(60001);
    // The first release still meets the full slot 0, adds nothing and moves the clock; only the
    // second is counted in slot 1, for a total of 32767 + 1.
    KEYBOARDFUNC(HC_ACTION, 'A', kReleased);
    KEYBOARDFUNC(HC_ACTION, 'A', kReleased);
    EXPECT_EQ(activityRing.minuteCounts[1], 1) << "the next minute counts from 0";
    EXPECT_EQ(ActivityTotal(), 32768);
}

TEST_F(Ring, DesktopInputReachesTheCountersThroughTheLayer) {
    previousKeyboardHook = SetWindowsHook(WH_KEYBOARD, KEYBOARDFUNC);
    previousMouseHook = SetWindowsHook(WH_MOUSE, MOUSEFUNC);
    // Repeated presses of a held key add nothing, since only its release is counted.
    for (int repeat = 0; repeat < 3; ++repeat) be->InjectGlobalKey('Q', false);
    be->InjectGlobalKey('Q', true);
    for (int button : {1, 2, 3}) {
        be->InjectGlobalButton(button, false);
        be->InjectGlobalButton(button, true);
    }
    headless::RunFor(10);
    EXPECT_EQ(activityRing.minuteCounts[0], 3) << "one release, the left and the right press";
}

TEST_F(Ring, Statistics) {
    // The minimum search starts at 30000 and only goes down, so that is the answer for an empty
    // ring and also for one whose counters are all higher.
    EXPECT_EQ(ActivityMinimum(), 30000);
    EXPECT_EQ(ActivityMaximum(), 0);
    EXPECT_EQ(ActivityTotal(), 0);

    activityRing.minuteCounts[10] = 5;
    activityRing.minuteCounts[400] = 3;
    EXPECT_EQ(ActivityMinimum(), 3);
    EXPECT_EQ(ActivityMaximum(), 5);

    activityRing = ActivityRing{};
    activityRing.minuteCounts[599] = 30000;
    EXPECT_EQ(ActivityMinimum(), 30000);
    activityRing.minuteCounts[599] = 32000;
    EXPECT_EQ(ActivityMinimum(), 30000);
    EXPECT_EQ(ActivityMaximum(), 32000);
    // The total still adds the negative counter: 32000 - 4 = 31996.
    activityRing.minuteCounts[0] = -4;
    EXPECT_EQ(ActivityMinimum(), 30000) << "only positive counters take part";
    EXPECT_EQ(ActivityTotal(), 31996);

    Fill(100);
    EXPECT_EQ(ActivityTotal(), 60000);
    // The largest possible total, 19660200, needs more than 16 bits.
    Fill(32767);
    EXPECT_EQ(ActivityTotal(), 600 * 32767);
}

}  // namespace
