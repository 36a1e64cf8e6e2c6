// The local time of day across days and summer time, and the zone's offset.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"
#include "support/time_zone.h"

namespace {

// Seconds since 1970 of a UTC date and time.
int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<int64_t>(timegm(&t));
}

struct NextCase {
    const char* zone;
    const char* what;
    int64_t after;  // UTC seconds
    int hour, minute, second;
    int64_t next;   // UTC seconds
};

TEST(Clock, NextLocalTimeOfDayAcrossDaysAndSummerTime) {
    const NextCase cases[] = {
        {"UTC", "later today", Utc(2026, 1, 1, 9, 0, 0), 10, 30, 0, Utc(2026, 1, 1, 10, 30, 0)},
        {"UTC", "the same second is not taken", Utc(2026, 1, 1, 10, 30, 0), 10, 30, 0, Utc(2026, 1, 2, 10, 30, 0)},
        {"UTC", "tomorrow", Utc(2026, 12, 31, 17, 0, 0), 8, 30, 0, Utc(2027, 1, 1, 8, 30, 0)},
        {"Europe/Berlin", "winter", Utc(2026, 1, 1, 8, 0, 0), 10, 30, 0, Utc(2026, 1, 1, 9, 30, 0)},
        {"Europe/Berlin", "skipped in spring: at the change", Utc(2026, 3, 29, 0, 0, 0), 2, 30, 0,
         Utc(2026, 3, 29, 1, 0, 0)},
        {"Europe/Berlin", "after the spring change", Utc(2026, 3, 29, 0, 0, 0), 3, 30, 0, Utc(2026, 3, 29, 1, 30, 0)},
        {"Europe/Berlin", "twice in autumn: the first", Utc(2026, 10, 25, 0, 0, 0), 2, 30, 0,
         Utc(2026, 10, 25, 0, 30, 0)},
        {"Europe/Berlin", "twice in autumn: the second", Utc(2026, 10, 25, 0, 30, 0), 2, 30, 0,
         Utc(2026, 10, 25, 1, 30, 0)},
        {"Europe/Berlin", "after the autumn change", Utc(2026, 10, 25, 1, 0, 0), 2, 30, 0, Utc(2026, 10, 25, 1, 30, 0)},
        {"America/New_York", "skipped in spring", Utc(2026, 3, 8, 6, 0, 0), 2, 30, 0, Utc(2026, 3, 8, 7, 0, 0)},
        {"America/New_York", "twice in autumn: the first", Utc(2026, 11, 1, 5, 0, 0), 1, 30, 0,
         Utc(2026, 11, 1, 5, 30, 0)},
        {"America/New_York", "twice in autumn: the second", Utc(2026, 11, 1, 5, 30, 0), 1, 30, 0,
         Utc(2026, 11, 1, 6, 30, 0)},
    };
    for (const NextCase& c : cases) {
        kvtest::TimeZone zone(c.zone);
        EXPECT_EQ(NextLocalTimeOfDay(c.after * 1000, c.hour, c.minute, c.second) / 1000, c.next)
            << c.zone << ": " << c.what;
    }
}

TEST(Clock, WallClockToLocalTimeGivesTheDateAndTheZonesOffset) {
    kvtest::TimeZone zone("Europe/Berlin");
    SYSTEMTIME st{};
    EXPECT_EQ(WallClockToLocalTime(Utc(2026, 3, 29, 0, 59, 59) * 1000 + 250, &st), 3600);
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(st.wHour, 1);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 59);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_EQ(WallClockToLocalTime(Utc(2026, 3, 29, 1, 0, 0) * 1000, &st), 7200);
    EXPECT_EQ(st.wHour, 3);
    EXPECT_EQ(st.wMinute, 0);
}

// The system's zone changes under the running program, as when the user
// picks another one: no call of ours tells the C library.
TEST(Clock, ANewZoneIsTakenWithinASecond) {
    headless::HeadlessBackend& desk = headless::Install();
    kvtest::TimeZone zone("Europe/Berlin");
    const int64_t winter = Utc(2026, 1, 1, 12, 0, 0) * 1000;
    desk.SetTickMs(5000);
    EXPECT_EQ(WallClockToLocalTime(winter, nullptr), 3600);
    ::setenv("TZ", "Asia/Tokyo", 1);
    desk.SetTickMs(6000);
    EXPECT_EQ(WallClockToLocalTime(winter, nullptr), 9 * 3600);
    SYSTEMTIME st{};
    EXPECT_EQ(NextLocalTimeOfDay(winter, 22, 0, 0), Utc(2026, 1, 1, 13, 0, 0) * 1000);
    WallClockToLocalTime(winter, &st);
    EXPECT_EQ(st.wHour, 21);
}

}  // namespace
