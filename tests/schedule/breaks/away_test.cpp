// Time away counts as a break (AwayMinutes, 5 unless set): in the interval
// mode the first input after it starts the interval again; a break that
// comes due while nobody is there is not started.
#include <gtest/gtest.h>

#include <string>

#include "schedule/breaks/scene.h"

namespace {

struct AwayCase {
    const char* what;
    const char* settings;
    int h, m, s;           // the start; a key then
    int lastKey;           // seconds after the start: the user leaves
    int back;              // seconds after the start: the first key after
    const char* next;      // the next break, a second after the return
    const char* restored;  // the window next restores then; the user types every two minutes after the return
};

TEST(Away, TimeAwayCountsAsABreakInEveryMode) {
    const AwayCase cases[] = {
        {"interval, back after twenty-one minutes", "eHour=0\neMin=30\n", 10, 0, 0, 60, 22 * 60, "10:52:00",
         "10:52:00"},
        {"interval, back exactly at the threshold", "eHour=0\neMin=30\n", 10, 0, 0, 60, 6 * 60, "10:36:00",
         "10:36:00"},
        {"interval, back a second before the threshold", "eHour=0\neMin=30\n", 10, 0, 0, 60, 6 * 60 - 1,
         "10:30:00", "10:30:00"},
        {"interval, away across the due window", "eHour=0\neMin=10\n", 10, 0, 0, 4 * 60, 17 * 60, "10:27:00",
         "10:27:00"},
        {"interval, away across midnight", "eHour=0\neMin=30\n", 23, 40, 0, 60, 25 * 60, "00:35:00", "00:35:00"},
        {"listed times, one inside the time away", "time=160\nTimeList=10:30:00,11:00:00\n", 10, 0, 0, 10 * 60,
         45 * 60, "11:00:00", "11:00:00"},
        {"listed times, away across midnight", "time=160\nTimeList=00:05:00,08:30:00\n", 23, 50, 0, 5 * 60,
         25 * 60, "08:30:00", "08:30:00"},
        {"on the hour, the hour inside the time away", "time=162\neHour=1\n", 10, 30, 0, 10 * 60, 50 * 60,
         "12:00:00", "12:00:00"},
    };
    for (const AwayCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Program p(std::string(scene::kBase) + c.settings, c.h, c.m, c.s);
        const uint64_t t0 = p.desk().NowMs();
        auto at = [t0](int seconds) { return t0 + static_cast<uint64_t>(seconds) * 1000; };
        scene::KeyAt(p, at(0));
        scene::KeyAt(p, at(c.lastKey));
        scene::KeyAt(p, at(c.back));
        for (int t = c.back + 50; t < c.back + 10 * 3600; t += 120) scene::KeyAt(p, at(t));
        p.Run(static_cast<uint32_t>(c.back + 1) * 1000);
        EXPECT_TRUE(IsIconic(p.main())) << "nothing came while the user was away";
        EXPECT_STREQ(nextBreakText, c.next);
        EXPECT_EQ(scene::NextRestore(p, 10 * 3600 * 1000), c.restored);
    }
}

TEST(Away, TheCaptionShowsTheNewBreakAtOnce) {
    kvtest::Program p("[Kestravoln]\nstart=1\nIconText=115\neHour=0\neMin=30\n", 10, 0, 0);
    const uint64_t t0 = p.desk().NowMs();
    scene::KeyAt(p, t0 + 10 * 60 * 1000);
    p.Run(10 * 60 * 1000 + 1000);
    EXPECT_EQ(p.Title(), "Next Break: 00:29:59");
}

TEST(Away, PointerMotionIsInputToo) {
    kvtest::Program p(std::string(scene::kBase) + "eHour=0\neMin=10\n", 10, 0, 0);
    const uint64_t t0 = p.desk().NowMs();
    for (int t = 60; t <= 600; t += 60) p.desk().InjectPointerMotion(t0 + static_cast<uint64_t>(t) * 1000);
    EXPECT_EQ(scene::NextRestore(p, 11 * 60 * 1000), "10:10:00");
}

TEST(Away, OffTheBreakComesToAnEmptyDesk) {
    kvtest::Program p(std::string(scene::kBase) + "eHour=0\neMin=30\nAwayMinutes=0\n", 10, 0, 0);
    EXPECT_EQ(scene::NextRestore(p, 31 * 60 * 1000), "10:30:00");
}

// Asleep is away: the boot-time clock runs on while the ticks stand still.
TEST(Away, ASuspendCountsAsTimeAway) {
    const struct {
        const char* what;
        const char* settings;
        const char* afterResume;  // the next break right after the resume
        const char* afterKey;     // and after the first key, five seconds later
    } cases[] = {
        {"interval", "eHour=0\neMin=30\n", "11:30:00", "11:40:05"},
        {"interval, time away off: the time left is kept", "eHour=0\neMin=30\nAwayMinutes=0\n", "11:30:00",
         "11:30:00"},
        {"listed times: the one slept through is not started", "time=160\nTimeList=10:30:00,14:30:00\n",
         "14:30:00", "14:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Program p(std::string(scene::kBase) + c.settings, 10, 0, 0);
        const uint64_t t0 = p.desk().NowMs();
        for (int t = 0; t < 600; t += 120) scene::KeyAt(p, t0 + static_cast<uint64_t>(t) * 1000);
        scene::KeyAt(p, t0 + 599 * 1000);
        p.Run(10 * 60 * 1000);
        p.desk().Suspend(3600 * 1000);
        p.Run(1000);
        EXPECT_TRUE(IsIconic(p.main()));
        EXPECT_STREQ(nextBreakText, c.afterResume);
        scene::KeyAt(p, p.desk().NowMs() + 4000);
        p.Run(5000);
        EXPECT_STREQ(nextBreakText, c.afterKey);
    }
}

}  // namespace
