// The next break in each schedule mode, the break-time list, the captions and
// the clock texts.
#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/backend/headless/headless.h"
#include "platform/platform.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace {

int restores = 0;

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Counts the request and still hands it to DefWindowProc, so the window really leaves the
    // minimized state and IsIconic can be checked too.
    if (msg == WM_SYSCOMMAND && wParam == SC_RESTORE) ++restores;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The schedule under test: how the next break is chosen, the interval, the
// list of specific times (in list order).
struct Plan {
    int16_t mode = MODE_COUNTDOWN_NOW;
    int16_t hour = 2, minute = 0, second = 0;
    // Deliberately not sorted, since the list order decides which time is taken.
    std::vector<const char*> times{"08:30:00", "16:30:00", "10:30:00", "14:30:00"};
};

void Use(const Plan& plan) {
    scheduleMode = plan.mode;
    eHour = plan.hour;
    eMin = plan.minute;
    eSec = plan.second;
    breakCount = static_cast<int16_t>(plan.times.size());
    for (size_t i = 0; i < plan.times.size(); ++i) lstrcpy(breakList[i].timeText, plan.times[i]);
    // Any value but 0 would do: a test that expects 0 then proves that the computation wrote it.
    currentEntry = 3;  // left from an earlier break
}

class Schedule : public ::testing::Test {
protected:
    void SetUp() override {
        be = &headless::Install();
        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.lpszClassName = "Kestravoln";
        RegisterClass(&wc);
        hwndMain = CreateWindow("Kestravoln", "Kestravoln", WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 434, 392, nullptr,
                                nullptr, nullptr, nullptr);
        restores = 0;
        IconText = 114;
        awayMinutes = 0;  // nobody types in these tests; the time away has tests of its own
        ResetBreakRecord();
        lstrcpy(morningText, "am");
        lstrcpy(afternoonText, "pm");
        Use(Plan{});
    }
    std::string Title() {
        char text[80];
        GetWindowText(hwndMain, text, sizeof text);
        return text;
    }
    headless::HeadlessBackend* be = nullptr;
};

struct IntervalCase {
    int16_t mode, hour, minute, second;
    int nowH, nowM, nowS;
    const char* next;
    const char* caption;
};

TEST_F(Schedule, IntervalModesAddTheIntervalWithCarriesOnADayClock) {
    // The sum is taken modulo 24 hours: 10:00:00 plus 25 hours gives 11:00:00. On-the-hour mode
    // then drops minutes and seconds, so 10:15:30 plus 2 hours gives 12:00:00, and the unknown
    // mode 999 acts like the countdown. For the row of -32768s the interval is -119963648 seconds,
    // or -40448 after whole days are removed; added to 43200 for noon it leaves 2752, which is
    // 00:45:52 and is cut to 00:00:00.
    const IntervalCase cases[] = {
        {MODE_COUNTDOWN_NOW, 2, 0, 0, 10, 15, 30, "12:15:30", "Next Break: 12:15:30 pm"},
        {MODE_COUNTDOWN_NOW, 2, 0, 0, 23, 30, 0, "01:30:00", "Next Break: 01:30:00 am"},
        {MODE_COUNTDOWN_NOW, 0, 15, 0, 10, 45, 0, "11:00:00", "Next Break: 11:00:00 am"},
        {MODE_COUNTDOWN_NOW, 0, 0, 10, 10, 59, 50, "11:00:00", "Next Break: 11:00:00 am"},
        {MODE_COUNTDOWN_NOW, 0, 0, 1, 23, 59, 59, "00:00:00", "Next Break: 12:00:00 am"},
        {MODE_COUNTDOWN_NOW, 25, 0, 0, 10, 0, 0, "11:00:00", "Next Break: 11:00:00 am"},
        {MODE_ON_THE_HOUR, 2, 0, 0, 10, 15, 30, "12:00:00", "Next Break: 12:00:00 pm"},
        {MODE_ON_THE_HOUR, 2, 0, 0, 23, 15, 30, "01:00:00", "Next Break: 01:00:00 am"},
        {999, 0, 5, 30, 10, 0, 0, "10:05:30", "Next Break: 10:05:30 am"},
        // Hand-edited negative values (65535 reads as -1): taken modulo the day.
        {MODE_COUNTDOWN_NOW, -1, 0, 0, 10, 15, 30, "09:15:30", "Next Break: 09:15:30 am"},
        {MODE_COUNTDOWN_NOW, 0, -90, 0, 0, 30, 0, "23:00:00", "Next Break: 11:00:00 pm"},
        {MODE_COUNTDOWN_NOW, 0, 0, -1, 0, 0, 0, "23:59:59", "Next Break: 11:59:59 pm"},
        {MODE_ON_THE_HOUR, -32768, -32768, -32768, 12, 0, 0, "00:00:00", "Next Break: 12:00:00 am"},
    };
    for (const IntervalCase& c : cases) {
        Use({.mode = c.mode, .hour = c.hour, .minute = c.minute, .second = c.second});
        be->SetTimeOfDay(c.nowH, c.nowM, c.nowS);
        ComputeNextBreak();
        SCOPED_TRACE(c.next);
        EXPECT_STREQ(nextBreakText, c.next);
        EXPECT_STREQ(captionText, c.caption);
        EXPECT_EQ(Title(), c.caption);
        // Interval modes use no list entry, so the index left at 3 must go back to 0.
        EXPECT_EQ(currentEntry, 0);
    }
}

TEST_F(Schedule, FirstBreakOnTheHourIsTheNextFullHour) {
    Use({.mode = MODE_ON_THE_HOUR});
    be->SetTimeOfDay(10, 15, 30);
    ComputeFirstBreak();
    // The two-hour interval is ignored for the first break: 10:15:30 leads to 11:00:00, not
    // 12:00:00. The checks below make sure that the stored interval is unchanged afterwards.
    EXPECT_STREQ(nextBreakText, "11:00:00");
    EXPECT_EQ(eHour, 2);
    EXPECT_EQ(eMin, 0);
    EXPECT_EQ(eSec, 0);

    scheduleMode = MODE_COUNTDOWN_NOW;
    ComputeFirstBreak();
    // In countdown mode the first break uses the full interval, like the later ones.
    EXPECT_STREQ(nextBreakText, "12:15:30");
}

struct ListCase {
    std::vector<const char*> list;
    int nowH, nowM, nowS;
    const char* next;
    // Index of the chosen time within list, expected in currentEntry.
    int16_t entry;
};

TEST_F(Schedule, SpecificTimesTakeTheFirstLaterTimeInListOrder) {
    // Later means strictly later: at 10:30:00 the 10:30 entry is passed over for 14:30, while one
    // second earlier it is taken. If no entry is later, the first one is used, meant for the next
    // day. In the unsorted list at 09:00:00 the 16:30 entry wins over the nearer 10:30 because it
    // stands first.
    const std::vector<const char*> sorted = {"08:30:00", "10:30:00", "14:30:00", "16:30:00"};
    const ListCase cases[] = {
        {sorted, 10, 30, 0, "14:30:00", 2},
        {sorted, 10, 29, 59, "10:30:00", 1},
        {sorted, 17, 0, 0, "08:30:00", 0},
        {sorted, 0, 0, 0, "08:30:00", 0},
        {{"08:30:00", "16:30:00", "10:30:00", "14:30:00"}, 9, 0, 0, "16:30:00", 1},
        {{"12:00:00"}, 12, 0, 0, "12:00:00", 0},
    };
    for (const ListCase& c : cases) {
        Use({.mode = MODE_SPECIFIC_TIMES, .times = c.list});
        be->SetTimeOfDay(c.nowH, c.nowM, c.nowS);
        ComputeNextBreak();
        SCOPED_TRACE(c.next);
        EXPECT_STREQ(nextBreakText, c.next);
        EXPECT_EQ(currentEntry, c.entry);
    }
}

TEST_F(Schedule, AnEmptyListFallsBackToTheIntervalAndReadsNoEntry) {
    // The impossible time would show up in the result if the entry were read. Instead the one-hour
    // interval turns 10:15:30 into 11:15:30.
    Use({.mode = MODE_SPECIFIC_TIMES, .hour = 1, .times = {"99:99:99"}});
    breakCount = 0;  // the entry is there but not counted
    be->SetTimeOfDay(10, 15, 30);
    ComputeNextBreak();
    EXPECT_STREQ(nextBreakText, "11:15:30");
    EXPECT_EQ(currentEntry, 0);
}

TEST_F(Schedule, FixedCaptionIsTwelveHourWithTheSuffixOfItsHour) {
    // The caption stays in twelve-hour form even with this set. Hour 0 is shown as 12 with the
    // morning text, and 16 as 04 with the afternoon text.
    use24Hour = 1;
    lstrcpy(morningText, "vorm");
    lstrcpy(afternoonText, "nach");
    const struct {
        const char* time;
        const char* caption;
    } cases[] = {
        {"00:30:00", "Next Break: 12:30:00 vorm"},
        {"12:05:00", "Next Break: 12:05:00 nach"},
        {"16:30:00", "Next Break: 04:30:00 nach"},
        {"11:59:59", "Next Break: 11:59:59 vorm"},
    };
    be->SetTimeOfDay(0, 0, 0);
    for (const auto& c : cases) {
        Use({.mode = MODE_SPECIFIC_TIMES, .times = {c.time}});
        ComputeNextBreak();
        EXPECT_STREQ(captionText, c.caption);
    }
}

// The clock runs on by ms; the wall clock moves along with the ticks.
void Pass(headless::HeadlessBackend* be, int64_t ms) { be->SetTickMs(be->NowMs() + static_cast<uint64_t>(ms)); }

TEST_F(Schedule, BreakIsDueFromItsTimeForFortyFiveSeconds) {
    const struct {
        const char* breakTime;
        int h, m, s;
        bool due;
    } cases[] = {
        {"10:15:00", 10, 14, 58, false}, {"10:15:00", 10, 15, 0, true},  {"10:15:00", 10, 15, 3, true},
        {"10:15:00", 10, 15, 44, true},  {"10:15:00", 10, 15, 45, false}, {"23:59:40", 0, 0, 10, true},
        {"23:59:40", 0, 0, 25, false},   {"23:59:40", 23, 59, 39, false}, {"11:59:30", 12, 0, 14, true},
    };
    for (const auto& c : cases) {
        Use({.mode = MODE_SPECIFIC_TIMES, .times = {c.breakTime}});
        ShowWindow(hwndMain, SW_SHOWMINIMIZED);
        // Chosen two minutes before its time, looked at once when the clock reads h:m:s.
        ParseClockText(c.breakTime);
        const int at = (clockHour * 60 + clockMinute) * 60 + clockSecond;
        const int before = (at - 120 + 86400) % 86400;
        be->SetTimeOfDay(before / 3600, before / 60 % 60, before % 60);
        ComputeNextBreak();
        const int tick = (c.h * 3600 + c.m * 60 + c.s - before + 86400) % 86400;
        Pass(be, tick * 1000LL);
        restores = 0;
        CheckBreakTime(hwndMain);
        SCOPED_TRACE(testing::Message() << c.breakTime << " at " << c.h << ":" << c.m << ":" << c.s);
        EXPECT_EQ(restores, c.due ? 1 : 0);
        EXPECT_EQ(IsIconic(hwndMain), c.due ? FALSE : TRUE);
    }
}

TEST_F(Schedule, ABreakComputedForTomorrowIsNotDueToday) {
    struct Case {
        int16_t mode;
        std::vector<const char*> list;
        int16_t hour, minute;
    };
    // A Cancel inside the due window of the day's only break, and an interval of 0.
    for (const Case& c : {Case{MODE_SPECIFIC_TIMES, {"10:15:00"}, 2, 0}, Case{MODE_COUNTDOWN_NOW, {"08:30:00"}, 0, 0}}) {
        Use({.mode = c.mode, .hour = c.hour, .minute = c.minute, .times = c.list});
        be->SetTimeOfDay(10, 15, 10);
        ShowWindow(hwndMain, SW_SHOWMINIMIZED);
        ComputeNextBreak();
        restores = 0;
        for (int i = 0; i < 20; ++i) {
            Pass(be, 1000);
            CheckBreakTime(hwndMain);
        }
        EXPECT_EQ(restores, 0) << "mode " << c.mode;
        // The next day at the break time it is due again.
        const int64_t toMidnight = (24 * 3600 - (10 * 3600 + 15 * 60 + 30)) * 1000LL;
        Pass(be, toMidnight - 1000);
        CheckBreakTime(hwndMain);
        Pass(be, 2000);
        CheckBreakTime(hwndMain);
        Pass(be, (10 * 3600 + 15 * 60 + (c.mode == MODE_SPECIFIC_TIMES ? 0 : 10) - 1) * 1000LL);
        CheckBreakTime(hwndMain);
        EXPECT_EQ(restores, 1) << "mode " << c.mode;
    }
}

// Ticks every five seconds from the moment the break is computed; the first
// restore, in seconds after it, or -1 when none came.
TEST_F(Schedule, AroundMidnightABreakComesBackOnlyOnItsNextDay) {
    struct Case {
        const char* what;
        int16_t mode;
        std::vector<const char*> list;
        int16_t hour;  // the interval, in hours
        int computedAt;  // seconds of the day
        int firstRestore;
    };
    const Case cases[] = {
        {"cancelled at 23:59:45 inside the break of 23:59:40", MODE_SPECIFIC_TIMES, {"23:59:40"}, 2, 86385, 86395},
        {"a 24-hour interval computed at 00:00:00", MODE_COUNTDOWN_NOW, {}, 24, 0, 86400},
        {"a zero interval computed at 00:00:00", MODE_COUNTDOWN_NOW, {}, 0, 0, 86400},
        {"a 24-hour interval computed at 12:00:00", MODE_COUNTDOWN_NOW, {}, 24, 43200, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use({.mode = c.mode, .hour = c.hour, .times = c.list});
        be->SetTimeOfDay(c.computedAt / 3600, c.computedAt / 60 % 60, c.computedAt % 60);
        ShowWindow(hwndMain, SW_SHOWMINIMIZED);
        ComputeNextBreak();
        restores = 0;
        int first = -1;
        for (int t = 5; t <= 25 * 3600 && first < 0; t += 5) {
            Pass(be, 5000);
            CheckBreakTime(hwndMain);
            if (restores > 0) first = t;
        }
        EXPECT_EQ(first, c.firstRestore);
    }
}

TEST_F(Schedule, ADueBreakRestoresNothingWhileTheWindowIsShown) {
    Use({.mode = MODE_SPECIFIC_TIMES, .times = {"10:15:00"}});
    be->SetTimeOfDay(10, 14, 0);
    ComputeNextBreak();
    ShowWindow(hwndMain, SW_SHOWNOACTIVATE);
    Pass(be, 60 * 1000);
    CheckBreakTime(hwndMain);
    EXPECT_EQ(restores, 0);
    EXPECT_STREQ(nextBreakText, "10:15:00");
}

// The caption counts down to the break's own second, and shows 00:00:00 from
// the break's time until the next break is chosen.
TEST_F(Schedule, CountdownCaptionCountsToTheBreaksOwnSecond) {
    const struct {
        const char* breakTime;
        int h, m, s;     // the break chosen then
        int64_t laterMs;  // and the caption looked at so much later
        const char* caption;
    } cases[] = {
        {"10:15:00", 10, 14, 20, 0, "Next Break: 00:00:40"},
        {"12:15:37", 10, 14, 20, 0, "Next Break: 02:01:17"},
        {"01:30:00", 23, 30, 0, 0, "Next Break: 02:00:00"},
        {"10:15:00", 10, 14, 0, 59500, "Next Break: 00:00:01"},
        {"10:15:00", 10, 14, 0, 60000, "Next Break: 00:00:00"},
        {"10:15:00", 10, 14, 0, 70000, "Next Break: 00:00:00"},
        {"10:15:00", 10, 14, 0, 26 * 60000, "Next Break: 00:00:00"},
        {"10:15:00", 10, 15, 1, 0, "Next Break: 23:59:59"},
    };
    IconText = 115;
    ShowWindow(hwndMain, SW_SHOWNOACTIVATE);
    for (const auto& c : cases) {
        Use({.mode = MODE_SPECIFIC_TIMES, .times = {c.breakTime}});
        be->SetTimeOfDay(c.h, c.m, c.s);
        ComputeNextBreak();
        Pass(be, c.laterMs);
        CheckBreakTime(hwndMain);
        EXPECT_STREQ(captionText, c.caption) << c.breakTime << " after " << c.laterMs << " ms";
        EXPECT_EQ(Title(), c.caption);
    }
}

// Chosen in the middle of a second, an interval counts its whole length and
// comes at the start of the second its time of day names.
TEST_F(Schedule, AnIntervalComesOnTheSecondItsTimeNames) {
    IconText = 115;
    Use({.mode = MODE_COUNTDOWN_NOW, .hour = 0, .minute = 2});
    be->SetTimeOfDay(10, 0, 0);
    Pass(be, 400);
    ShowWindow(hwndMain, SW_SHOWMINIMIZED);
    ComputeNextBreak();
    EXPECT_STREQ(nextBreakText, "10:02:00");
    CheckBreakTime(hwndMain);
    EXPECT_EQ(Title(), "Next Break: 00:02:00");
    Pass(be, 1000);
    CheckBreakTime(hwndMain);
    EXPECT_EQ(Title(), "Next Break: 00:01:59");
    Pass(be, 118599);  // 10:01:59.999
    CheckBreakTime(hwndMain);
    EXPECT_EQ(restores, 0);
    Pass(be, 1);
    CheckBreakTime(hwndMain);
    EXPECT_EQ(restores, 1);
}

TEST_F(Schedule, FixedTimeCaptionStaysOnTicks) {
    be->SetTimeOfDay(10, 0, 0);
    ComputeNextBreak();
    const std::string caption = captionText;
    Pass(be, 30 * 60 * 1000);
    CheckBreakTime(hwndMain);
    EXPECT_EQ(captionText, caption);
    EXPECT_EQ(Title(), caption);
}

TEST_F(Schedule, ParseClockTextKeepsMissingFields) {
    // Set beforehand to show that a text without seconds leaves the old value, while a missing
    // suffix becomes "am".
    clockSecond = 42;
    ParseClockText("7:5");
    EXPECT_EQ(clockHour, 7);
    EXPECT_EQ(clockMinute, 5);
    EXPECT_EQ(clockSecond, 42);
    EXPECT_STREQ(clockSuffix, "am");

    // Spaces around the fields and a doubled colon are skipped, and the text after the suffix is
    // ignored.
    ParseClockText("  04 :30::15   PM extra");
    EXPECT_EQ(clockHour, 4);
    EXPECT_EQ(clockMinute, 30);
    EXPECT_EQ(clockSecond, 15);
    EXPECT_STREQ(clockSuffix, "PM");

    // A field that is not a number becomes 0, and a negative one keeps its sign: the parser does
    // no range check, so callers can receive -3 minutes.
    ParseClockText("x:-3:09 afternoon");
    EXPECT_EQ(clockHour, 0);
    EXPECT_EQ(clockMinute, -3);
    EXPECT_EQ(clockSecond, 9);
    EXPECT_STREQ(clockSuffix, "afte") << "cut to four characters";

    // With no fields at all the numbers from the previous call remain and only the suffix is
    // reset.
    ParseClockText("");
    EXPECT_EQ(clockMinute, -3);
    EXPECT_STREQ(clockSuffix, "am");
}

TEST_F(Schedule, ClockTextTo24Hour) {
    // With a suffix, 12 am becomes 00, 12 pm stays 12 and 04 pm becomes 16, whatever the letter
    // case. Without one the text is taken as 24-hour time and keeps its hour.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12:30:00 am", "00:30:00"}, {"12:30:00 pm", "12:30:00"}, {"04:30:00 PM", "16:30:00"},
        {"04:30:00 am", "04:30:00"}, {"04:30:00", "04:30:00"},    {"16:30:00", "16:30:00"},
        {"12:00:00", "12:00:00"},
    };
    for (const auto& c : cases) {
        char text[20];
        lstrcpy(text, c.in);
        ClockTextTo24Hour(text, sizeof text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    lstrcpy(morningText, "vorm");
    lstrcpy(afternoonText, "NACH");
    // The configured suffixes are matched without regard to case, and plain "am" and "pm" are
    // still understood beside them.
    const struct {
        const char* in;
        const char* out;
    } own[] = {{"04:30:00 nach", "16:30:00"}, {"12:30:00 vorm", "00:30:00"}, {"12:00:00 NACH", "12:00:00"},
               {"04:30:00 pm", "16:30:00"},   {"04:30:00 am", "04:30:00"}};
    for (const auto& c : own) {
        char text[20];
        lstrcpy(text, c.in);
        ClockTextTo24Hour(text, sizeof text);
        EXPECT_STREQ(text, c.out) << c.in << " with the system's own suffixes";
    }
    // Six bytes hold "1:2:3" and its terminator exactly. The padded result 01:02:03 would need
    // nine, so five characters of it remain.
    char small[6];
    lstrcpy(small, "1:2:3");
    ClockTextTo24Hour(small, sizeof small);
    EXPECT_STREQ(small, "01:02") << "cut to the room it was given";
}

// Without its own values the system profile answers with the locale's clock
// and am/pm texts; a 24-hour locale without them keeps "am" and "pm".
TEST(TimeFormat, ReadFromTheSystemProfileOrElseTheLocale) {
    headless::Install();
    TempFolder config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const struct {
        const char* locale;
        int16_t use24Hour;
        const char* morning;
        const char* afternoon;
    } cases[] = {
        {"C.UTF-8", 0, "am", "pm"},
        {"en_US.UTF-8", 0, "AM", "PM"},
        {"de_DE.UTF-8", 1, "am", "pm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        locale_t installed = ::newlocale(LC_TIME_MASK, c.locale, static_cast<locale_t>(0));
        ASSERT_NE(installed, static_cast<locale_t>(0)) << "scripts/setup generates the locale";
        ::freelocale(installed);
        ::setenv("LC_ALL", c.locale, 1);
        WriteProfileString("intl", nullptr, nullptr);
        ReadTimeFormat();
        EXPECT_EQ(use24Hour, c.use24Hour);
        EXPECT_STREQ(morningText, c.morning);
        EXPECT_STREQ(afternoonText, c.afternoon);

        // What the user wrote there wins over the locale.
        WriteProfileString("intl", "iTime", c.use24Hour ? "0" : "1");
        WriteProfileString("intl", "s1159", "a.m.x");
        WriteProfileString("intl", "s2359", "");
        ReadTimeFormat();
        EXPECT_EQ(use24Hour, c.use24Hour ? 0 : 1);
        EXPECT_STREQ(morningText, "a.m.");
        EXPECT_STREQ(afternoonText, "");
    }
    ::unsetenv("LC_ALL");
}

}  // namespace
