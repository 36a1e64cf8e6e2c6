// The break decisions as tables of records, clocks and inputs: due, announced,
// held, missed, away, the clock set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "schedule/break_decision.h"

namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

const char* Name(BreakStep s) {
    switch (s) {
    case BreakStep::None: return "None";
    case BreakStep::Announce: return "Announce";
    case BreakStep::Start: return "Start";
    case BreakStep::WaitForTyping: return "WaitForTyping";
    case BreakStep::WaitForFullscreen: return "WaitForFullscreen";
    case BreakStep::Reschedule: return "Reschedule";
    case BreakStep::Retime: return "Retime";
    }
    return "?";
}

const char* Name(BreakClock c) { return c == BreakClock::Ticks ? "on the ticks" : "on the wall clock"; }

// A break chosen at 10:00:00 (tick 100000), due a minute later on the given
// clock; the user last touched anything ten minutes before, the window is
// minimized, nothing is fullscreen, a notice can be seen.
struct Scene {
    explicit Scene(BreakClock clock, int64_t dueInMs = kMinute) {
        ChooseBreak(r, now, clock, now.tick + static_cast<uint32_t>(dueInMs), now.wallMs + dueInMs, 0);
    }
    // Time runs on; nobody types.
    void Pass(int64_t ms) {
        now.tick += static_cast<uint32_t>(ms);
        now.wallMs += ms;
        in.idleKeysMs += static_cast<uint32_t>(ms);
        in.idleAnyMs += static_cast<uint32_t>(ms);
    }
    // Until ms before (negative: after) the break's time.
    void PassTo(int64_t sinceDue) { Pass(sinceDue - (-MsToBreak(r, now))); }
    void Type() { in.idleKeysMs = in.idleAnyMs = 0; }
    // The machine sleeps for ms: the wall clock runs on, the ticks do not.
    void Sleep(int64_t ms) {
        now.wallMs += ms;
        now.suspendedMs += static_cast<uint32_t>(ms);
    }
    BreakStep Step() {
        last = Decide(r, now, in);
        return last.step;
    }

    BreakRecord r = FreshBreakRecord();
    BreakNow now{100000, 1767261600000, 0, 0, 0};
    BreakInputs in{true, 10 * kMinute, 10 * kMinute, 0, false, true, kHour};
    BreakDecision last{};
};

TEST(BreakDecision, DueFromItsTimeForFortyFiveSecondsAndAnnouncedThirtySecondsBefore) {
    const struct {
        int64_t sinceDue;
        BreakStep step;
    } cases[] = {
        {-31 * kSecond, BreakStep::None},     {-30 * kSecond, BreakStep::Announce}, {-1, BreakStep::Announce},
        {0, BreakStep::Start},                {44999, BreakStep::Start},            {45 * kSecond, BreakStep::Reschedule},
    };
    for (BreakClock clock : {BreakClock::Ticks, BreakClock::Wall}) {
        for (const auto& c : cases) {
            Scene s(clock);
            s.PassTo(c.sinceDue);
            EXPECT_STREQ(Name(s.Step()), Name(c.step)) << Name(clock) << ", " << c.sinceDue << " ms after its time";
        }
    }
}

TEST(BreakDecision, TheNoticeComesOnce) {
    Scene s(BreakClock::Ticks);
    s.PassTo(-20 * kSecond);
    EXPECT_EQ(s.Step(), BreakStep::Announce);
    s.Pass(kSecond);
    EXPECT_EQ(s.Step(), BreakStep::None);
}

// Missed by more than its window (stopped, asleep, the clock set over it):
// an interval counts it as time away and starts again now, a listed time goes
// on to the next one after the window.
TEST(BreakDecision, AMissedBreakIsChosenAgainAndNeverStarted) {
    for (BreakClock clock : {BreakClock::Ticks, BreakClock::Wall}) {
        Scene s(clock);
        s.PassTo(3 * kHour);
        ASSERT_EQ(s.Step(), BreakStep::Reschedule) << Name(clock);
        EXPECT_EQ(s.last.fromTick, clock == BreakClock::Ticks ? s.now.tick : s.now.tick - 45000) << Name(clock);
        EXPECT_EQ(s.r.away, clock == BreakClock::Ticks) << Name(clock);
    }
}

TEST(BreakDecision, NothingHappensWhileTheWindowIsShown) {
    for (int64_t since : {-20 * kSecond, int64_t{0}, 3 * kHour}) {
        Scene s(BreakClock::Wall);
        s.in.iconic = false;
        s.PassTo(since);
        EXPECT_EQ(s.Step(), BreakStep::None) << since;
    }
}

struct TypingCase {
    const char* what;
    int64_t typesUntil;  // since the break's time; the ticks come every 500 ms from its time
    int64_t tickGap;     // one tick later than the others, from 40 s on
    int64_t startsAt;
};

// Typing holds the due break until a pause of a second, and by the last
// second of its window at the latest, however late the tick that finds it.
TEST(BreakDecision, TypingHoldsTheBreakUntilAPauseOrTheEndOfItsWindow) {
    const TypingCase cases[] = {
        {"no typing", -kMinute, 500, 0},
        {"typing until 10 s into the window", 10 * kSecond, 500, 11 * kSecond},
        {"typing through the window", 2 * kMinute, 500, 44 * kSecond},
        {"typing, and a tick that skips the rest of the window", 2 * kMinute, 8 * kSecond, 48 * kSecond},
    };
    for (const TypingCase& c : cases) {
        Scene s(BreakClock::Wall);
        s.PassTo(0);
        int64_t since = 0;
        for (;;) {
            if (since <= c.typesUntil) s.Type();
            const BreakStep step = s.Step();
            if (step == BreakStep::Start) break;
            ASSERT_EQ(step, BreakStep::WaitForTyping) << c.what << " at " << since;
            const int64_t gap = since >= 40 * kSecond ? c.tickGap : 500;
            s.Pass(gap);
            since += gap;
            ASSERT_LT(since, 5 * kMinute) << c.what;
        }
        EXPECT_EQ(since, c.startsAt) << c.what;
    }
}

TEST(BreakDecision, AFullscreenWindowHoldsTheBreakUntilItGoesOrTheBoundPasses) {
    {
        Scene s(BreakClock::Ticks);
        s.in.fullscreenHolds = true;
        s.PassTo(0);
        EXPECT_EQ(s.Step(), BreakStep::WaitForFullscreen);
        s.Pass(10 * kMinute);
        EXPECT_EQ(s.Step(), BreakStep::None) << "held, and said once";
        s.in.fullscreenHolds = false;
        EXPECT_EQ(s.Step(), BreakStep::Start) << "the window left fullscreen";
    }
    {
        Scene s(BreakClock::Wall);
        s.in.fullscreenHolds = true;
        s.in.fullscreenBoundMs = 20 * kMinute;
        s.PassTo(0);
        EXPECT_EQ(s.Step(), BreakStep::WaitForFullscreen);
        s.Type();  // the user is at work in the fullscreen window
        s.Pass(20 * kMinute - 1);
        EXPECT_EQ(s.Step(), BreakStep::None);
        s.Pass(1);
        EXPECT_EQ(s.Step(), BreakStep::Start) << "the bound has passed";
    }
    {
        Scene s(BreakClock::Wall);
        s.in.fullscreenHolds = true;
        s.in.noticesHeard = false;
        s.PassTo(0);
        EXPECT_EQ(s.Step(), BreakStep::Start) << "no notice could say that it waits";
    }
}

struct AwayCase {
    const char* what;
    int64_t quietBeforeDue;  // the last input so long before the break's time
    BreakStep atDue;
};

// With AwayMinutes at 5: a break that comes due after five minutes without
// input is not started.
TEST(BreakDecision, ABreakDueWhileTheUserIsAwayIsNotStarted) {
    const AwayCase cases[] = {
        {"away a moment less than the threshold", 5 * kMinute - 1, BreakStep::Start},
        {"away exactly the threshold", 5 * kMinute, BreakStep::Reschedule},
        {"away for an hour", kHour, BreakStep::Reschedule},
    };
    for (BreakClock clock : {BreakClock::Ticks, BreakClock::Wall}) {
        for (const AwayCase& c : cases) {
            Scene s(clock, 2 * kHour);
            s.in.awayMs = 5 * kMinute;
            s.PassTo(-c.quietBeforeDue);
            s.Type();
            s.Step();
            s.PassTo(-31 * kSecond);
            s.Step();
            s.PassTo(0);
            EXPECT_STREQ(Name(s.Step()), Name(c.atDue)) << Name(clock) << ", " << c.what;
            if (c.atDue == BreakStep::Reschedule) {
                EXPECT_EQ(s.last.fromTick, s.now.tick);
            }
        }
    }
}

TEST(BreakDecision, NoNoticeForABreakNobodyIsThereToSee) {
    Scene s(BreakClock::Wall, 2 * kHour);
    s.in.awayMs = 5 * kMinute;
    s.PassTo(-20 * kSecond);
    EXPECT_EQ(s.Step(), BreakStep::None);
}

struct ReturnCase {
    const char* what;
    int64_t away;  // from the last input to the first one after it
    bool restarts;
};

// In the interval mode the first input after a time away starts the interval
// again from that input; the fixed times stay as they are.
TEST(BreakDecision, TheFirstInputAfterATimeAwayStartsTheIntervalAgain) {
    const ReturnCase cases[] = {
        {"back a moment before the threshold", 5 * kMinute - 1, false},
        {"back exactly at the threshold", 5 * kMinute, true},
        {"back after twenty minutes", 20 * kMinute, true},
    };
    for (BreakClock clock : {BreakClock::Ticks, BreakClock::Wall}) {
        for (const ReturnCase& c : cases) {
            Scene s(clock, 2 * kHour);
            s.in.awayMs = 5 * kMinute;
            s.Type();
            s.Step();
            // Looked at every second while away, 700 ms after each whole
            // second from the last input; the first input after comes 300 ms
            // before a look.
            int64_t t = 0;
            for (int64_t look = 700; look < c.away; look += kSecond) {
                s.Pass(look - t);
                t = look;
                s.Step();
            }
            s.Pass(c.away - t + 300);
            s.in.idleKeysMs = s.in.idleAnyMs = 300;
            const uint32_t inputTick = s.now.tick - 300;
            const bool restarted = s.Step() == BreakStep::Reschedule;
            EXPECT_EQ(restarted, c.restarts && clock == BreakClock::Ticks) << Name(clock) << ", " << c.what;
            if (restarted) {
                EXPECT_EQ(s.last.fromTick, inputTick) << c.what;
            }
        }
    }
}

// Time asleep is time away: the boot-time clock runs on while the tick count
// stands still.
TEST(BreakDecision, ASuspendCountsAsTimeAway) {
    {
        Scene s(BreakClock::Ticks, 2 * kHour);
        s.in.awayMs = 5 * kMinute;
        s.Pass(kMinute);
        s.Step();
        s.Sleep(10 * kMinute);
        EXPECT_EQ(s.Step(), BreakStep::Retime) << "the break stays on the ticks, at a later time of day";
        EXPECT_TRUE(s.r.away);
        s.Pass(2 * kSecond);
        s.in.idleAnyMs = s.in.idleKeysMs = 500;
        ASSERT_EQ(s.Step(), BreakStep::Reschedule);
        EXPECT_EQ(s.last.fromTick, s.now.tick - 500);
    }
    {
        Scene s(BreakClock::Ticks, 2 * kHour);
        s.in.awayMs = 5 * kMinute;
        s.Sleep(4 * kMinute);
        s.Step();
        EXPECT_FALSE(s.r.away) << "asleep for less than the threshold";
    }
    {
        Scene s(BreakClock::Wall, 2 * kHour);
        s.Sleep(kMinute);
        EXPECT_EQ(s.Step(), BreakStep::None) << "a listed time stays where it is";
    }
    {
        Scene s(BreakClock::Wall, 2 * kHour);
        s.in.awayMs = 5 * kMinute;
        s.now.suspendedMs = 5000;
        s.Type();
        s.Step();
        s.Pass(kSecond);
        s.now.suspendedMs = 4999;  // two clocks read one after the other
        EXPECT_EQ(s.Step(), BreakStep::None) << "no setting of the clock either";
        EXPECT_FALSE(s.r.away) << "a count that wavers back is no sleep";
    }
}

// The wall clock set (by hand, by a time server): a listed time follows the
// new local time unless it is due now; an interval keeps its time left and
// only says its time of day again.
TEST(BreakDecision, SettingTheWallClock) {
    const struct {
        BreakClock clock;
        int64_t jump;
        BreakStep step;
    } cases[] = {
        {BreakClock::Wall, 3 * kHour, BreakStep::Reschedule},   {BreakClock::Wall, -3 * kHour, BreakStep::Reschedule},
        {BreakClock::Wall, -kHour, BreakStep::Reschedule},      {BreakClock::Wall, 999, BreakStep::None},
        {BreakClock::Wall, 130 * kSecond, BreakStep::Start},    {BreakClock::Ticks, 3 * kHour, BreakStep::Retime},
        {BreakClock::Ticks, -kHour, BreakStep::Retime},         {BreakClock::Ticks, -999, BreakStep::None},
    };
    for (const auto& c : cases) {
        Scene s(c.clock, 2 * kMinute);
        s.Step();
        s.now.wallMs += c.jump;
        EXPECT_STREQ(Name(s.Step()), Name(c.step)) << Name(c.clock) << ", set by " << c.jump << " ms";
        if (c.step == BreakStep::Reschedule) {
            EXPECT_EQ(s.last.fromTick, s.now.tick);
        }
    }
    // The interval still comes when its time left has run.
    Scene s(BreakClock::Ticks, 2 * kMinute);
    s.now.wallMs -= kHour;
    s.Step();
    s.Pass(2 * kMinute);
    EXPECT_EQ(s.Step(), BreakStep::Start);
}

TEST(BreakDecision, AHeldBreakStaysHeldWhenTheClockIsSet) {
    Scene s(BreakClock::Wall);
    s.PassTo(0);
    s.Type();
    ASSERT_EQ(s.Step(), BreakStep::WaitForTyping);
    s.now.wallMs += 3 * kHour;
    s.Type();
    EXPECT_EQ(s.Step(), BreakStep::WaitForTyping);
}

// A new time zone moves the listed times; a change to or from summer time
// does not (the zone's own rules placed the break), but an interval's time
// of day then reads differently.
TEST(BreakDecision, ANewTimeZone) {
    {
        Scene s(BreakClock::Wall, kHour);
        s.now.zone = s.now.zoneAtBreak = -5 * 3600;
        EXPECT_EQ(s.Step(), BreakStep::Reschedule);
    }
    {
        Scene s(BreakClock::Wall, kHour);
        s.now.zone = 3600;
        EXPECT_EQ(s.Step(), BreakStep::None);
    }
    {
        Scene s(BreakClock::Ticks, kHour);
        s.now.zone = 3600;
        EXPECT_EQ(s.Step(), BreakStep::Retime);
        EXPECT_EQ(s.Step(), BreakStep::None);
    }
}

// Pointer motion costs a round trip to the display: it is asked for once a
// minute while the user is present, before the user is taken for away, and
// every twenty seconds while away; never with the time away off.
TEST(BreakDecision, EveryInputIsAskedForOnlyWhenItCanMatter) {
    const struct {
        const char* what;
        uint32_t awayMs;
        int64_t quiet;  // since the last input known
        bool away;
        uint32_t sinceLook;
        bool look;
    } cases[] = {
        {"present, looked at lately", 5 * kMinute, 2 * kMinute, false, 59999, false},
        {"present, a minute since the last look", 5 * kMinute, 2 * kMinute, false, 60000, true},
        {"never looked", 5 * kMinute, 0, false, UINT32_MAX, true},
        {"quiet for the threshold", 5 * kMinute, 5 * kMinute, false, kSecond, true},
        {"away, looked at lately", 5 * kMinute, 20 * kMinute, true, 19999, false},
        {"away, twenty seconds since the last look", 5 * kMinute, 20 * kMinute, true, 20000, true},
        {"time away off", 0, 20 * kMinute, false, UINT32_MAX, false},
        {"time away off, a missed interval waits for the return", 0, 20 * kMinute, true, 20000, true},
    };
    for (const auto& c : cases) {
        Scene s(BreakClock::Ticks, 2 * kHour);
        s.Pass(c.quiet);
        s.r.away = c.away;
        EXPECT_EQ(LookForAway(s.r, s.now, c.awayMs, c.sinceLook), c.look) << c.what;
    }
    Scene s(BreakClock::Ticks, 2 * kHour);
    s.Sleep(5 * kMinute);
    EXPECT_TRUE(LookForAway(s.r, s.now, 5 * kMinute, kSecond)) << "asleep for the threshold";
}

TEST(BreakDecision, TheBreaksMomentOnEitherClock) {
    Scene ticks(BreakClock::Ticks, 90 * kSecond);
    ticks.now.wallMs += kHour;  // the wall clock set on; the break stays 90 s away
    EXPECT_EQ(BreakWallMs(ticks.r, ticks.now), ticks.now.wallMs + 90 * kSecond);
    EXPECT_EQ(MsToBreak(ticks.r, ticks.now), 90 * kSecond);
    Scene wall(BreakClock::Wall, 90 * kSecond);
    wall.Pass(30 * kSecond);
    EXPECT_EQ(BreakWallMs(wall.r, wall.now), wall.now.wallMs + 60 * kSecond);
    EXPECT_EQ(MsToBreak(wall.r, wall.now), 60 * kSecond);
}

}  // namespace
