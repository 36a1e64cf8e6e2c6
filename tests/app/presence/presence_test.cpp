// The status item's icon, commands and checks, and the settings its checks
// keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/desktop/env_guard.h"
#include "support/program.h"

namespace {

// Minimized at 10:00:00 with a break every minute, the static caption.
constexpr const char* kMinuteBreaks = "[Kestravoln]\nstart=1\neHour=0\neMin=1\neSec=0\nIconText=114\n";

class Presence : public ::testing::Test {
protected:
    kvtest::Program p{kMinuteBreaks, 10, 0, 0};
    // Refers into p, so p has to be declared first: members are initialized in order of
    // declaration.
    headless::HeadlessBackend& desk = p.desk();

    // Injecting only hands the command to the backend; the 10 ms run lets the program act on it.
    // That is short enough to leave the clock within the same second, which the exact titles below
    // rely on.
    void Command(UINT id) {
        desk.InjectCommand(static_cast<backend::WindowId>(HandleValue(p.main())), id);
        p.Run(10);
    }
    // Null when no notice is up. Tests call this again after each run instead of keeping the
    // pointer, since a withdrawn notice is gone from the map.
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
    // Needs the status item to be present, and gives null for a command that its menu lacks.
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
                                           IDM_AWAYBREAK, IDM_SETTINGS, IDM_ACTIVITY, IDM_ABOUT, IDM_EXIT}));
    for (UINT check : {IDM_WAITFULLSCREEN, IDM_AWAYBREAK}) {
        const backend::StatusMenuEntry* e = Entry(check);
        EXPECT_TRUE(e->checkable && e->checked) << e->label << ": on by default";
    }
    EXPECT_EQ(Entry(IDM_AWAYBREAK)->label, "&Time Away Counts as a Break");
    EXPECT_FALSE(Entry(IDM_SNOOZE)->checkable);
}

// Hosts take the icon's name before the pictures: it is offered only where
// the icon is installed in the theme, and notices name the desktop entry.
TEST_F(Presence, TheIconsNameIsOfferedWhereItIsInstalled) {
    EnvGuard env{"XDG_DATA_HOME", "XDG_DATA_DIRS"};
    const std::filesystem::path share = p.dir() / "share";
    setenv("XDG_DATA_HOME", (p.dir() / "nothing").c_str(), 1);
    setenv("XDG_DATA_DIRS", ("/nonexistent:" + share.string()).c_str(), 1);
    Command(IDM_WAITFULLSCREEN);
    EXPECT_EQ(desk.statusItem->iconName, "");
    std::filesystem::create_directories(share / "icons/hicolor/48x48/apps");
    std::ofstream(share / "icons/hicolor/48x48/apps/kestravoln.png") << "png";
    Command(IDM_WAITFULLSCREEN);
    EXPECT_EQ(desk.statusItem->iconName, "kestravoln");
    p.Run(31 * 1000);  // the notice before the break at 10:01:00
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->iconName, "kestravoln");
    EXPECT_EQ(Notice()->desktopEntry, "kestravoln");
}

// Without a session bus no status area can come up: the item, pictures and
// all, is not made.
TEST_F(Presence, NoItemIsMadeWhereNoStatusAreaCanBeReached) {
    desk.statusAreaReachable = false;
    desk.statusItem.reset();
    const int before = desk.statusUpdates;
    Command(IDM_WAITFULLSCREEN);
    EXPECT_EQ(desk.statusUpdates, before);
    EXPECT_FALSE(desk.statusItem);
}

// Each check item turns its setting off and on again, kept in the settings
// file; the time away gives back the minutes it had.
TEST(PresenceChecks, TheCheckItemsTurnTheirSettingsOffAndOnAndKeepThem) {
    const struct {
        UINT command;
        const char* key;
        const char* settings;
        const char* off;
        const char* on;
    } cases[] = {
        {IDM_WAITFULLSCREEN, "WaitForFullscreen", "", "0", "1"},
        {IDM_AWAYBREAK, "AwayMinutes", "", "0", "5"},
        {IDM_AWAYBREAK, "AwayMinutes", "AwayMinutes=12\n", "0", "12"},
    };
    for (const auto& c : cases) {
        kvtest::Program p(std::string(kMinuteBreaks) + c.settings, 10, 0, 0);
        auto entry = [&] {
            for (const auto& e : p.desk().statusItem->menu)
                if (e.command == c.command) return e;
            return backend::StatusMenuEntry{};
        };
        auto command = [&] {
            p.desk().InjectCommand(static_cast<backend::WindowId>(HandleValue(p.main())), c.command);
            p.Run(10);
        };
        SCOPED_TRACE(c.key + std::string(" ") + c.settings);
        const int before = p.desk().statusUpdates;
        command();
        EXPECT_EQ(p.Setting(c.key), c.off);
        EXPECT_FALSE(entry().checked);
        EXPECT_TRUE(entry().checkable) << "still shown as a check item";
        EXPECT_GT(p.desk().statusUpdates, before) << "the host's menu is brought up to date";
        command();
        EXPECT_EQ(p.Setting(c.key), c.on);
        EXPECT_TRUE(entry().checked);
    }
}

TEST(PresenceChecks, TimeAwayIsOffWhenTheFileSaysSoAndNotWrittenAtFirstRun) {
    kvtest::Program first("", 10, 0, 0);
    EXPECT_EQ(first.Setting("AwayMinutes"), "<none>");
    kvtest::Program off(std::string(kMinuteBreaks) + "AwayMinutes=0\n", 10, 0, 0);
    for (const auto& e : off.desk().statusItem->menu)
        if (e.command == IDM_AWAYBREAK) {
            EXPECT_FALSE(e.checked);
        }
}

TEST_F(Presence, AClickOpensTheMinimizedWindowAndMinimizesTheOpenOne) {
    ASSERT_TRUE(IsIconic(p.main()));
    Command(IDM_OPENORMINIMIZE);
    EXPECT_FALSE(IsIconic(p.main()));
    Command(IDM_OPENORMINIMIZE);
    EXPECT_TRUE(IsIconic(p.main()));
}

// Disabling the window by hand puts it in the state a modal dialog would. The first Snooze leaves
// the title at 10:01:00; the second, at 10:00:00 and a few milliseconds, moves it to 10:05:00.
TEST_F(Presence, CommandsAreDroppedWhileADialogHasTheWindowDisabled) {
    EnableWindow(p.main(), FALSE);
    Command(IDM_SNOOZE);
    EXPECT_EQ(p.Title(), "Next Break: 10:01:00 am");
    EnableWindow(p.main(), TRUE);
    Command(IDM_SNOOZE);
    EXPECT_EQ(p.Title(), "Next Break: 10:05:00 am");
}

TEST_F(Presence, ExitFromTheMenuEndsTheProgram) {
    // Injected without the fixture's helper, because the run itself is the check: RunFor gives
    // false once the program has ended.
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
    // Snooze counts from the moment it is chosen, not from the break it replaces: 10:00:31 plus
    // five minutes, not 10:06:00.
    EXPECT_EQ(p.Title(), "Next Break: 10:05:31 am");
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_TRUE(IsIconic(p.main()));
    // Runs to 10:01:31, past the original break time.
    p.Run(60 * 1000);
    EXPECT_TRUE(IsIconic(p.main())) << "no break at 10:01";
}

TEST_F(Presence, SkipInTheNoticeGoesToTheBreakAfter) {
    p.Run(31 * 1000);
    Command(IDM_SKIP);
    // The one-minute interval is counted from the skip at 10:00:31, so the next break is not at
    // 10:02:00.
    EXPECT_EQ(p.Title(), "Next Break: 10:01:31 am") << "an interval starts again";
    EXPECT_EQ(Notice(), nullptr);
}

// Computed before midnight, a break just after it is still announced on time;
// the same time tomorrow, computed at that very second, is not announced now.
TEST(PresenceMidnight, ABreakJustPastMidnightIsAnnouncedThirtySecondsBefore) {
    kvtest::Program p("[Kestravoln]\nstart=1\ntime=160\nIconText=114\nTimeList=00:00:10\n", 23, 59, 30);
    auto& desk = p.desk();
    ASSERT_EQ(p.Title(), "Next Break: 12:00:10 am");
    // The break is 40 s after the start at 23:59:30, so its notice is due after 10 s. The two runs
    // stop half a second on either side of that.
    p.Run(9 * 1000 + 500);
    EXPECT_EQ(desk.noticesShown, 0) << "not before 23:59:40";
    p.Run(1000);
    EXPECT_EQ(desk.noticesShown, 1) << "at 23:59:40";

    kvtest::Program q("[Kestravoln]\nstart=1\ntime=160\nIconText=114\nTimeList=10:00:00\n", 10, 0, 0);
    q.Run(5 * 1000);
    EXPECT_EQ(q.desk().noticesShown, 0) << "tomorrow's 10:00:00 is a day away";
}

// With one listed time the title reads the same before and after Skip, as it shows no date. Only
// the two-minute run past 10:01:00 proves that today's break was dropped.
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
    EXPECT_EQ(Notice()->body, "It starts at 10:02:00 am at the latest.");
    p.Run(50 * 1000);
    EXPECT_TRUE(IsIconic(p.main())) << "still waiting long after the break's own 45 seconds";
    desk.otherWindowFullscreen = false;
    p.Run(1500);
    EXPECT_FALSE(IsIconic(p.main())) << "the break comes once the fullscreen window is gone";
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(Presence, StartNowEndsTheWait) {
    // Stays set to the end of the test, so the window can open only because of the command.
    desk.otherWindowFullscreen = true;
    p.Run(65 * 1000);
    ASSERT_TRUE(IsIconic(p.main()));
    Command(IDM_STARTNOW);
    EXPECT_FALSE(IsIconic(p.main()));
    EXPECT_EQ(Notice(), nullptr);
}

// The wait lasts one interval at most, one hour in the fixed-time modes; the
// break then comes over the fullscreen window.
TEST(PresenceBound, AFullscreenWindowHoldsABreakOneIntervalOrOneHourAtMost) {
    const struct {
        const char* settings;
        int dueAt;   // seconds after the start at 10:00:00
        int comesAt;
    } cases[] = {
        {kMinuteBreaks, 60, 120},
        {"[Kestravoln]\nstart=1\ntime=160\nTimeList=10:01:00\nIconText=114\n", 60, 3660},
        {"[Kestravoln]\nstart=1\ntime=162\neHour=1\nIconText=114\n", 3600, 7200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Nobody at the keys for an hour would be away: here that does not count.
        kvtest::Program p(std::string(c.settings) + "AwayMinutes=0\n", 10, 0, 0);
        p.desk().otherWindowFullscreen = true;
        p.Run(static_cast<uint32_t>(c.dueAt + 5) * 1000);
        ASSERT_TRUE(IsIconic(p.main())) << "held";
        ASSERT_EQ(p.desk().notices.size(), 1u);
        const uint64_t heldAt = p.desk().NowMs() - 5000;
        ASSERT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 2 * 3600 * 1000));
        EXPECT_NEAR(static_cast<double>(p.desk().NowMs() - heldAt) / 1000, c.comesAt - c.dueAt, 1.5);
        EXPECT_TRUE(p.desk().notices.empty());
    }
}

// Without a notification server nobody would learn that the break waits.
TEST(PresenceNoServer, WithoutNoticesAFullscreenWindowHoldsNothingBack) {
    kvtest::Program p(kMinuteBreaks, 10, 0, 0);
    p.desk().noticesHeard = false;
    p.desk().otherWindowFullscreen = true;
    EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 62 * 1000));
}

TEST(PresenceOff, WithTheWaitTurnedOffAFullscreenWindowHoldsNothingBack) {
    // The shared settings end with a newline inside their only section, so the added line belongs
    // to that section too.
    kvtest::Program p(std::string(kMinuteBreaks) + "WaitForFullscreen=0\n", 10, 0, 0);
    p.desk().otherWindowFullscreen = true;
    // The break is due after 60 s, which leaves two seconds to spare while the other window stays
    // fullscreen.
    EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 62 * 1000));
}

}  // namespace
