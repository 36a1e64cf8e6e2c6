// The wall clock set forward or back, summer time and a new time zone: an
// interval keeps its time left on the tick clock, the fixed times follow the
// new local time, and no break is dropped or put off to tomorrow.
#include <gtest/gtest.h>

#include <string>

#include "schedule/breaks/scene.h"
#include "support/time_zone.h"

namespace {

constexpr int64_t kHourMs = 3600 * 1000;

// Nobody types in these tests: the time away is left out.
std::string Settings(const char* more) { return std::string(scene::kBase) + "AwayMinutes=0\n" + more; }

struct JumpCase {
    const char* what;
    const char* settings;
    int h, m, s;
    int64_t jumpMs;        // ten seconds after the start
    const char* next;      // the next break a second after the jump
    int64_t comesAfterMs;  // on the tick clock, from the jump; -1: not within a day
    const char* comesAt;
};

TEST(ClockChanges, SettingTheWallClockForwardOrBack) {
    const JumpCase cases[] = {
        {"interval, 3 h on", "eHour=0\neMin=2\n", 10, 0, 0, 3 * kHourMs, "13:02:00", 110 * 1000, "13:02:00"},
        {"interval, 1 h back", "eHour=0\neMin=2\n", 10, 0, 0, -kHourMs, "09:02:00", 110 * 1000, "09:02:00"},
        {"interval, 3 h back", "eHour=0\neMin=2\n", 10, 0, 0, -3 * kHourMs, "07:02:00", 110 * 1000, "07:02:00"},
        {"listed, 3 h on over a listed time", "time=160\nTimeList=10:30:00,14:30:00\n", 10, 0, 0, 3 * kHourMs,
         "14:30:00", 5390 * 1000, "14:30:00"},
        {"listed, 3 h back", "time=160\nTimeList=08:30:00,10:30:00,14:30:00\n", 10, 31, 0, -3 * kHourMs,
         "08:30:00", 3530 * 1000, "08:30:00"},
        {"listed, on into a listed time's window", "time=160\nTimeList=13:00:00\n", 10, 0, 0,
         3 * kHourMs + 5000, "13:00:00", 1000, "13:00:16"},
        {"on the hour, 3 h on over the hour", "time=162\neHour=1\n", 10, 15, 0, 3 * kHourMs, "14:00:00",
         2690 * 1000, "14:00:00"},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Program p(Settings(c.settings), c.h, c.m, c.s);
        p.Run(10 * 1000);
        p.desk().JumpWallClock(c.jumpMs);
        const uint64_t jumped = p.desk().NowMs();
        p.Run(1000);
        if (c.comesAfterMs > 1000) {
            EXPECT_TRUE(IsIconic(p.main())) << "the missed time is not started";
        }
        EXPECT_STREQ(nextBreakText, c.next);
        EXPECT_EQ(scene::NextRestore(p, 24 * kHourMs), c.comesAt);
        EXPECT_NEAR(static_cast<double>(p.desk().NowMs() - jumped), static_cast<double>(c.comesAfterMs), 1000);
    }
}

struct ZoneCase {
    const char* what;
    const char* zone;
    int year, month, day, h, m, s;  // the break computed then
    const char* settings;
    const char* next;
    int64_t comesAfterMs;
    const char* comesAt;
};

// The interval runs its length whatever the local clock does; a listed time
// the spring change skips comes at the change, one the autumn change shows
// twice comes once.
TEST(ClockChanges, SummerTimeDropsNoBreak) {
    const ZoneCase cases[] = {
        {"Berlin, spring, a 2-minute interval over the change", "Europe/Berlin", 2026, 3, 29, 1, 59, 30,
         "eHour=0\neMin=2\n", "03:01:30", 120 * 1000, "03:01:30"},
        {"Berlin, autumn, an interval over the change", "Europe/Berlin", 2026, 10, 25, 1, 59, 30,
         "eHour=1\neMin=2\n", "02:01:30", 62 * 60 * 1000, "02:01:30"},
        {"Berlin, spring, a listed time the change skips", "Europe/Berlin", 2026, 3, 29, 1, 50, 0,
         "time=160\nTimeList=02:30:00,09:00:00\n", "02:30:00", 10 * 60 * 1000, "03:00:00"},
        {"New York, spring, a 2-minute interval over the change", "America/New_York", 2026, 3, 8, 1, 59, 30,
         "eHour=0\neMin=2\n", "03:01:30", 120 * 1000, "03:01:30"},
        {"New York, spring, a listed time the change skips", "America/New_York", 2026, 3, 8, 1, 50, 0,
         "time=160\nTimeList=02:30:00,09:00:00\n", "02:30:00", 10 * 60 * 1000, "03:00:00"},
        {"New York, autumn, a listed time shown twice", "America/New_York", 2026, 11, 1, 0, 50, 0,
         "time=160\nTimeList=01:30:00,09:00:00\n", "01:30:00", 40 * 60 * 1000, "01:30:00"},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TimeZone zone(c.zone);
        kvtest::Program p(Settings(c.settings), 12, 0, 0);
        p.desk().SetLocalTime(c.year, c.month, c.day, c.h, c.m, c.s);
        SendMessage(p.main(), WM_COMMAND, IDM_RESET, 0);
        const uint64_t from = p.desk().NowMs();
        EXPECT_STREQ(nextBreakText, c.next);
        EXPECT_EQ(scene::NextRestore(p, 3 * kHourMs), c.comesAt);
        EXPECT_NEAR(static_cast<double>(p.desk().NowMs() - from), static_cast<double>(c.comesAfterMs), 1000);
    }
}

// Autumn: the countdown runs on through the change, and the twice-shown time
// does not come a second time.
TEST(ClockChanges, TheAutumnChangeNeitherStretchesTheCountdownNorRepeatsABreak) {
    kvtest::TimeZone zone("America/New_York");
    kvtest::Program p("[Kestravoln]\nstart=1\nIconText=115\nAwayMinutes=0\neHour=1\neMin=2\n", 12, 0, 0);
    p.desk().SetLocalTime(2026, 11, 1, 0, 59, 0);  // EDT; at 02:00 the clock goes back to 01:00
    SendMessage(p.main(), WM_COMMAND, IDM_RESET, 0);
    p.Run(60 * 60 * 1000);
    EXPECT_EQ(p.Title(), "Next Break: 00:02:00");
    p.Run(61 * 1000);
    EXPECT_EQ(scene::Clock(), "01:00:01");
    EXPECT_EQ(p.Title(), "Next Break: 00:00:59");

    kvtest::Program list(Settings("time=160\nTimeList=01:30:00,09:00:00\n"), 12, 0, 0);
    list.desk().SetLocalTime(2026, 11, 1, 0, 50, 0);
    SendMessage(list.main(), WM_COMMAND, IDM_RESET, 0);
    ASSERT_EQ(scene::NextRestore(list, kHourMs), "01:30:00");
    SendMessage(list.main(), WM_COMMAND, IDM_CANCEL, 0);
    EXPECT_STREQ(nextBreakText, "09:00:00");
    EXPECT_EQ(scene::NextRestore(list, 2 * kHourMs), "") << "not again at 01:30 standard time";
}

// A new time zone while the program runs: the listed times are local times
// of the new zone; an interval keeps its time left.
TEST(ClockChanges, ANewTimeZoneWhileRunning) {
    const struct {
        const char* what;
        const char* settings;
        const char* before;
        const char* after;
        int64_t comesAfterMs;
    } cases[] = {
        {"listed times", "time=160\nTimeList=08:30:00,10:30:00,14:30:00,16:30:00\n", "14:30:00", "08:30:00",
         (11 * 60 + 30) * 60 * 1000LL},
        {"interval", "eHour=2\n", "15:00:00", "23:00:00", 2 * kHourMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TimeZone zone("Europe/Berlin");
        kvtest::Program p(Settings(c.settings), 12, 0, 0);
        p.desk().SetLocalTime(2026, 1, 1, 13, 0, 0);
        SendMessage(p.main(), WM_COMMAND, IDM_RESET, 0);
        const uint64_t from = p.desk().NowMs();
        EXPECT_STREQ(nextBreakText, c.before);
        kvtest::TimeZone::Set("Asia/Tokyo");  // 21:00 there
        p.Run(1000);
        EXPECT_STREQ(nextBreakText, c.after);
        EXPECT_NE(scene::NextRestore(p, 12 * kHourMs), "");
        EXPECT_NEAR(static_cast<double>(p.desk().NowMs() - from), static_cast<double>(c.comesAfterMs), 1500);
    }
}

}  // namespace
