// The status item's tooltip: when the next break comes, to the minute, so
// that hosts are told of a new text at most once a minute.
#include <gtest/gtest.h>

#include <string>

#include "app/status_item.h"
#include "schedule/schedule.h"
#include "support/program.h"

namespace {

TEST(StatusTooltip, SaysWhenTheNextBreakComesToTheMinute) {
    kvtest::Program p{"[Kestravoln]\nstart=1\n", 10, 0, 0};
    struct Case {
        bool twentyFour;
        const char* next;
        int32_t secondsLeft;
        const char* expected;
    };
    for (const Case& c : {Case{false, "14:24:00", 7140, "Next break at 2:24 pm (in 1 h 59 min)"},
                          Case{false, "00:05:30", 7200, "Next break at 12:05 am (in 2 h)"},
                          Case{false, "12:00:00", 59, "Next break at 12:00 pm (in 1 min)"},
                          Case{false, "12:00:00", 61, "Next break at 12:00 pm (in 2 min)"},
                          Case{true, "09:05:00", 86399, "Next break at 09:05 (in 24 h)"},
                          Case{true, "23:59:59", 3600 + 60, "Next break at 23:59 (in 1 h 1 min)"},
                          Case{true, "10:00:00", 0, "Break now"}}) {
        use24Hour = c.twentyFour;
        lstrcpy(nextBreakText, c.next);
        char text[kStatusTooltipRoom];
        ComposeStatusTooltip(text, c.secondsLeft);
        EXPECT_STREQ(text, c.expected) << c.next << ", " << c.secondsLeft << " s";
    }
}

TEST(StatusTooltip, IsThereFromTheStartAndChangesOncePerMinute) {
    kvtest::Program p{"[Kestravoln]\nstart=1\neHour=0\neMin=3\neSec=0\n", 10, 0, 0};
    headless::HeadlessBackend& desk = p.desk();
    ASSERT_TRUE(desk.statusItem);
    EXPECT_EQ(desk.statusItem->tooltipText, "Next break at 10:03 am (in 3 min)");
    const int before = desk.statusUpdates;
    p.Run(60 * 1000 + 500);
    EXPECT_EQ(desk.statusItem->tooltipText, "Next break at 10:03 am (in 2 min)");
    EXPECT_EQ(desk.statusUpdates, before + 1) << "one update in a minute of countdown";
    p.Run(2 * 60 * 1000);
    EXPECT_FALSE(IsIconic(p.main()));
    EXPECT_EQ(desk.statusItem->tooltipText, "Break now");
}

}  // namespace
