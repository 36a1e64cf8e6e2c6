#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "support/program.h"

namespace {

// Minimized at 10:00:00 with a break every minute, the static caption.
constexpr const char* kMinuteBreaks = "[Kestravoln]\nstart=1\neHour=0\neMin=1\neSec=0\nIconText=114\n";

class Presence : public ::testing::Test {
protected:
    kvtest::Program p{kMinuteBreaks, 10, 0, 0};
    headless::HeadlessBackend& desk = p.desk();

    void Command(UINT id) {
        desk.InjectCommand(static_cast<backend::WindowId>(HandleValue(p.main())), id);
        p.Run(10);
    }
    const backend::Notice* Notice() const {
        auto it = desk.notices.find(1);
        return it == desk.notices.end() ? nullptr : &it->second;
    }
    std::vector<UINT> NoticeActions() const {
        std::vector<UINT> ids;
        if (const backend::Notice* n = Notice())
            for (const auto& a : n->actions) ids.push_back(a.first);
        return ids;
    }
    const backend::StatusMenuEntry* Entry(UINT command) const {
        for (const auto& e : desk.statusItem->menu)
            if (e.command == command) return &e;
        return nullptr;
    }
};

TEST_F(Presence, TheStatusItemCarriesTheIconAndTheMainCommands) {
    ASSERT_TRUE(desk.statusItem);
    const backend::StatusItem& item = *desk.statusItem;
    EXPECT_EQ(item.window, HandleValue(p.main()));
    EXPECT_EQ(item.title, "Kestravoln");
    std::vector<int> sizes;
    for (const backend::IconPicture& icon : item.icons) {
        EXPECT_EQ(icon.width, icon.height);
        EXPECT_EQ(icon.pixels.size(), static_cast<size_t>(icon.width) * icon.height);
        sizes.push_back(icon.width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48})) << "drawn at the sizes hosts draw";
    EXPECT_EQ(item.activateCommand, IDM_OPENORMINIMIZE);
    std::vector<UINT> commands;
    for (const auto& e : item.menu)
        if (e.command) commands.push_back(e.command);
    EXPECT_EQ(commands, (std::vector<UINT>{IDM_OPENORMINIMIZE, IDM_SNOOZE, IDM_CANCEL, IDM_WAITFULLSCREEN,
                                           IDM_SETTINGS, IDM_ACTIVITY, IDM_ABOUT, IDM_EXIT}));
    const backend::StatusMenuEntry* wait = Entry(IDM_WAITFULLSCREEN);
    EXPECT_TRUE(wait->checkable && wait->checked) << "on by default";
    EXPECT_FALSE(Entry(IDM_SNOOZE)->checkable);
}

TEST_F(Presence, TheCheckItemTurnsTheWaitOffAndIsKeptInTheSettingsFile) {
    const int before = desk.statusUpdates;
    Command(IDM_WAITFULLSCREEN);
    EXPECT_EQ(p.Setting("WaitForFullscreen"), "0");
    EXPECT_FALSE(Entry(IDM_WAITFULLSCREEN)->checked);
    EXPECT_TRUE(Entry(IDM_WAITFULLSCREEN)->checkable) << "still shown as a check item";
    EXPECT_GT(desk.statusUpdates, before) << "the host's menu is brought up to date";
    Command(IDM_WAITFULLSCREEN);
    EXPECT_EQ(p.Setting("WaitForFullscreen"), "1");
}

TEST_F(Presence, AClickOpensTheMinimizedWindowAndMinimizesTheOpenOne) {
    ASSERT_TRUE(IsIconic(p.main()));
    Command(IDM_OPENORMINIMIZE);
    EXPECT_FALSE(IsIconic(p.main()));
    Command(IDM_OPENORMINIMIZE);
    EXPECT_TRUE(IsIconic(p.main()));
}

TEST_F(Presence, CommandsAreDroppedWhileADialogHasTheWindowDisabled) {
    EnableWindow(p.main(), FALSE);
    Command(IDM_SNOOZE);
    EXPECT_EQ(p.Title(), "Next Break: 10:01:00 am");
    EnableWindow(p.main(), TRUE);
    Command(IDM_SNOOZE);
    EXPECT_EQ(p.Title(), "Next Break: 10:05:00 am");
}

TEST_F(Presence, ExitFromTheMenuEndsTheProgram) {
    desk.InjectCommand(static_cast<backend::WindowId>(HandleValue(p.main())), IDM_EXIT);
    EXPECT_FALSE(headless::RunFor(100));
}

TEST_F(Presence, ANoticeComesThirtySecondsBeforeTheBreakAndGoesWhenItStarts) {
    EXPECT_EQ(p.Title(), "Next Break: 10:01:00 am");
    p.Run(29 * 1000 + 500);
    EXPECT_EQ(Notice(), nullptr) << "not before 10:00:30";
    p.Run(1000);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->summary, "Break at 10:01:00 am");
    EXPECT_EQ(NoticeActions(), (std::vector<UINT>{IDM_SNOOZE, IDM_SKIP}));
    EXPECT_EQ(desk.noticesShown, 1);
    p.Run(10 * 1000);
    EXPECT_EQ(desk.noticesShown, 1) << "shown once, not each second";
    ASSERT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 30 * 1000));
    EXPECT_EQ(Notice(), nullptr) << "withdrawn when the break starts";
}

TEST_F(Presence, SnoozeInTheNoticeMovesTheBreakFiveMinutesOnAndWithdrawsIt) {
    p.Run(31 * 1000);  // 10:00:31
    ASSERT_NE(Notice(), nullptr);
    Command(IDM_SNOOZE);
    EXPECT_EQ(p.Title(), "Next Break: 10:05:31 am");
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_TRUE(IsIconic(p.main()));
    p.Run(60 * 1000);
    EXPECT_TRUE(IsIconic(p.main())) << "no break at 10:01";
}

TEST_F(Presence, SkipInTheNoticeGoesToTheBreakAfter) {
    p.Run(31 * 1000);
    Command(IDM_SKIP);
    EXPECT_EQ(p.Title(), "Next Break: 10:01:31 am") << "an interval starts again";
    EXPECT_EQ(Notice(), nullptr);
}

// Computed before midnight, a break just after it is still announced on time;
// the same time tomorrow, computed at that very second, is not announced now.
TEST(PresenceMidnight, ABreakJustPastMidnightIsAnnouncedThirtySecondsBefore) {
    kvtest::Program p("[Kestravoln]\nstart=1\ntime=160\nIconText=114\nTimeList=00:00:10\n", 23, 59, 30);
    auto& desk = p.desk();
    ASSERT_EQ(p.Title(), "Next Break: 12:00:10 am");
    p.Run(9 * 1000 + 500);
    EXPECT_EQ(desk.noticesShown, 0) << "not before 23:59:40";
    p.Run(1000);
    EXPECT_EQ(desk.noticesShown, 1) << "at 23:59:40";

    kvtest::Program q("[Kestravoln]\nstart=1\ntime=160\nIconText=114\nTimeList=10:00:00\n", 10, 0, 0);
    q.Run(5 * 1000);
    EXPECT_EQ(q.desk().noticesShown, 0) << "tomorrow's 10:00:00 is a day away";
}

TEST(PresenceList, SkipTakesTheNextListedTimeAndASingleTimeComesTomorrow) {
    struct Case {
        const char* list;
        const char* title;
    } cases[] = {
        {"TimeList=10:01:00,14:00:00\n", "Next Break: 02:00:00 pm"},
        {"TimeList=10:01:00\n", "Next Break: 10:01:00 am"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        kvtest::Program p(std::string("[Kestravoln]\nstart=1\ntime=160\nIconText=114\n") + c.list, 10, 0, 0);
        ASSERT_EQ(p.Title(), "Next Break: 10:01:00 am");
        p.desk().InjectCommand(static_cast<backend::WindowId>(HandleValue(p.main())), IDM_SKIP);
        p.Run(10);
        EXPECT_EQ(p.Title(), c.title);
        p.Run(2 * 60 * 1000);
        EXPECT_TRUE(IsIconic(p.main())) << "the skipped 10:01 does not come";
    }
}

TEST_F(Presence, ADueBreakWaitsWhileAnotherProgramIsFullscreenThenComes) {
    desk.otherWindowFullscreen = true;
    p.Run(65 * 1000);  // 10:01:05
    EXPECT_TRUE(IsIconic(p.main()));
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->summary, "Break waiting until your fullscreen window closes");
    EXPECT_EQ(NoticeActions(), (std::vector<UINT>{IDM_STARTNOW, IDM_SNOOZE}));
    p.Run(5 * 60 * 1000);
    EXPECT_TRUE(IsIconic(p.main())) << "still waiting long after the break's own minute";
    desk.otherWindowFullscreen = false;
    p.Run(1500);
    EXPECT_FALSE(IsIconic(p.main())) << "the break comes once the fullscreen window is gone";
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(Presence, StartNowEndsTheWait) {
    desk.otherWindowFullscreen = true;
    p.Run(65 * 1000);
    ASSERT_TRUE(IsIconic(p.main()));
    Command(IDM_STARTNOW);
    EXPECT_FALSE(IsIconic(p.main()));
    EXPECT_EQ(Notice(), nullptr);
}

TEST(PresenceOff, WithTheWaitTurnedOffAFullscreenWindowHoldsNothingBack) {
    kvtest::Program p(std::string(kMinuteBreaks) + "WaitForFullscreen=0\n", 10, 0, 0);
    p.desk().otherWindowFullscreen = true;
    EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 62 * 1000));
}

}  // namespace
