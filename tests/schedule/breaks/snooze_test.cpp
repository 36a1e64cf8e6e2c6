// Snooze: the break again in five minutes (and eSec seconds), playing the
// entry that was snoozed; the break after it follows the settings again.
#include <gtest/gtest.h>

#include <string>

#include "schedule/breaks/scene.h"

namespace {

struct SnoozeCase {
    const char* what;
    const char* settings;
    int h, m, s;          // the start; the first break comes at 10:00:00, and is snoozed
    const char* snoozed;  // the snoozed break
    int16_t entry;        // the entry it plays
    const char* after;    // the break after it, chosen when it is cancelled 10 s in
};

TEST(Snooze, FiveMinutesOnWithTheSameEntryThenTheSettingsAgain) {
    const SnoozeCase cases[] = {
        {"interval", "eHour=0\neMin=1\n", 9, 59, 0, "10:05:00", 0, "10:06:10"},
        {"interval, eSec 30", "eHour=0\neMin=1\neSec=30\n", 9, 58, 30, "10:05:30", 0, "10:07:10"},
        {"listed times", "time=160\nTimeList=08:30:00,10:00:00,14:30:00\n", 9, 59, 0, "10:05:00", 1, "14:30:00"},
        {"on the hour", "time=162\neHour=1\n", 9, 30, 0, "10:05:00", 0, "11:00:00"},
    };
    for (const SnoozeCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::Program p(std::string(scene::kBase) + "AwayMinutes=0\n" + c.settings, c.h, c.m, c.s);
        ASSERT_EQ(scene::NextRestore(p, 2 * 3600 * 1000), "10:00:00");
        SendMessage(p.main(), WM_COMMAND, IDM_SNOOZE, 0);
        EXPECT_TRUE(IsIconic(p.main()));
        EXPECT_STREQ(nextBreakText, c.snoozed);
        EXPECT_EQ(currentEntry, c.entry);
        EXPECT_EQ(scene::NextRestore(p, 10 * 60 * 1000), c.snoozed);
        EXPECT_EQ(currentEntry, c.entry) << "the snoozed break plays its own entry";
        p.Run(10 * 1000);
        SendMessage(p.main(), WM_COMMAND, IDM_CANCEL, 0);
        EXPECT_STREQ(nextBreakText, c.after);
    }
}

}  // namespace
