// The session-bus side of the status item and the notices, against a bus
// daemon of the test's own and a second connection playing the desktop.
#include "bus_fixture.h"

namespace {

using bustest::Bus;

TEST_F(Bus, TheItemRegistersByItsUniqueNameWithAWatcherThatIsThereOrComesLater) {
    P().ShowStatusItem(Item());
    Settle();
    EXPECT_TRUE(seen.registered.empty()) << "no watcher yet, and no error";
    OwnWatcher();
    ASSERT_TRUE(PumpUntil([&] { return !seen.registered.empty(); }));
    // Every watcher takes the unique name; some fail on a well-known one.
    EXPECT_EQ(seen.registered, std::vector<std::string>{Program()});
    EXPECT_EQ(Program()[0], ':');
}

TEST_F(Bus, TheItemOffersItsPicturesAtEachSizeItsIconNameAndItsTooltip) {
    backend::StatusItem item = Item();
    item.iconName = "kestravoln";
    item.tooltip = "Kestravoln";
    item.tooltipText = "Next break at 2:24 pm (in 1 h 59 min)";
    for (int size : {16, 22}) item.icons.push_back({size, size, std::vector<uint32_t>(size * size, 0xFF102030u)});
    P().ShowStatusItem(item);
    Settle();
    sd_bus_message* reply = Ask(desk_, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll",
                                [](sd_bus_message* m) { sd_bus_message_append(m, "s", "org.kde.StatusNotifierItem"); });
    ASSERT_NE(reply, nullptr);
    ASSERT_FALSE(sd_bus_message_is_method_error(reply, nullptr));
    std::string iconName, tooltip, id;
    std::vector<std::pair<int, size_t>> pixmaps;
    ASSERT_GT(sd_bus_message_enter_container(reply, 'a', "{sv}"), 0);
    while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(reply, "s", &key);
        const std::string k = key;
        if (k == "IconName" || k == "Id") {
            const char* v = nullptr;
            sd_bus_message_read(reply, "v", "s", &v);
            (k == "Id" ? id : iconName) = v;
        } else if (k == "ToolTip") {
            const char *icon = nullptr, *heading = nullptr, *text = nullptr;
            sd_bus_message_enter_container(reply, 'v', "(sa(iiay)ss)");
            sd_bus_message_enter_container(reply, 'r', "sa(iiay)ss");
            sd_bus_message_read(reply, "s", &icon);
            sd_bus_message_skip(reply, "a(iiay)");
            sd_bus_message_read(reply, "ss", &heading, &text);
            tooltip = std::string(heading) + "|" + text;
            sd_bus_message_exit_container(reply);
            sd_bus_message_exit_container(reply);
        } else if (k == "IconPixmap") {
            sd_bus_message_enter_container(reply, 'v', "a(iiay)");
            sd_bus_message_enter_container(reply, 'a', "(iiay)");
            while (sd_bus_message_enter_container(reply, 'r', "iiay") > 0) {
                int w = 0, h = 0;
                const void* bytes = nullptr;
                size_t size = 0;
                sd_bus_message_read(reply, "ii", &w, &h);
                sd_bus_message_read_array(reply, 'y', &bytes, &size);
                EXPECT_EQ(static_cast<const uint8_t*>(bytes)[0], 0xFF) << "ARGB, alpha first";
                pixmaps.emplace_back(w, size);
                sd_bus_message_exit_container(reply);
            }
            sd_bus_message_exit_container(reply);
            sd_bus_message_exit_container(reply);
        } else {
            sd_bus_message_skip(reply, "v");
        }
        sd_bus_message_exit_container(reply);
    }
    sd_bus_message_unref(reply);
    EXPECT_EQ(iconName, "kestravoln");
    EXPECT_EQ(id, "testprogram") << "the program's name";
    EXPECT_EQ(tooltip, "Kestravoln|Next break at 2:24 pm (in 1 h 59 min)") << "in the very first answer";
    EXPECT_EQ(pixmaps, (std::vector<std::pair<int, size_t>>{{16, 16 * 16 * 4}, {22, 22 * 22 * 4}}));
}

TEST_F(Bus, HostsAreToldOfANewTooltipAndOnlyWhenItChanges) {
    int told = 0;
    sd_bus_match_signal(
        desk_, nullptr, nullptr, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "NewToolTip",
        [](sd_bus_message*, void* userdata, sd_bus_error*) { return ++*static_cast<int*>(userdata), 0; }, &told);
    backend::StatusItem item = Item();
    item.tooltipText = "Next break at 2:24 pm (in 2 min)";
    P().ShowStatusItem(item);
    Settle();
    P().ShowStatusItem(item);
    item.tooltipText = "Next break at 2:24 pm (in 1 min)";
    P().ShowStatusItem(item);
    PumpUntil([&] { return told > 0; });
    Pump();
    EXPECT_EQ(told, 1);
}

TEST_F(Bus, OnlyEnabledEntriesOfTheMenuBecomeCommands) {
    P().ShowStatusItem(Item());
    Settle();
    for (int id : {2, 3, 0, 99, -1}) MenuClick(id);  // separator, disabled, root, no such entries
    // Each MenuClick has waited for its answer, so an empty list means the clicks were refused and
    // not merely still on their way.
    EXPECT_TRUE(commands.empty());
    MenuClick(1);
    MenuClick(4);
    EXPECT_EQ(commands, (std::vector<UINT>{108, 118}));
}

TEST_F(Bus, ANoticeOffersItsActionsIconAndDesktopEntryAndOnlyThoseActionsComeBack) {
    P().ShowNotice(1, Notice());
    Settle();  // no server: nothing shown, and its capabilities are not taken as none
    OwnServer();
    P().ShowNotice(1, Notice());
    Settle();
    ASSERT_EQ(seen.notified.size(), 1u);
    EXPECT_EQ(seen.notified[0].actions, (std::vector<std::string>{"108", "Snooze", "119", "Skip"}));
    EXPECT_EQ(seen.notified[0].appName, "Testprogram") << "the program's title";
    EXPECT_EQ(seen.notified[0].appIcon, "kestravoln");
    EXPECT_EQ(seen.notified[0].desktopEntry, "kestravoln");
    Signal("ActionInvoked", "us", 7, "111");  // Exit was not offered
    Signal("ActionInvoked", "us", 8, "108");  // another program's notice
    Signal("ActionInvoked", "us", 7, "x");
    Signal("ActionInvoked", "us", 7, "108");
    PumpUntil([&] { return !commands.empty(); });
    EXPECT_EQ(commands, std::vector<UINT>{108});
    P().WithdrawNotice(1);
    PumpUntil([&] { return !seen.closed.empty(); });
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

TEST_F(Bus, ANoticeWithdrawnBeforeTheServerAnsweredIsClosedWhenItDoes) {
    OwnServer();
    seen.holdNotify = true;
    P().ShowNotice(1, Notice());
    ASSERT_TRUE(PumpUntil([&] { return seen.held != nullptr; }));
    P().WithdrawNotice(1);
    sd_bus_reply_method_return(seen.held, "u", 7);
    PumpUntil([&] { return !seen.closed.empty(); });
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

// The notice changes (the break moved) while the server has not yet told its
// id: one notice, replaced once the id comes, never a second one beside it.
TEST_F(Bus, ANoticeShownAgainBeforeTheServerAnsweredReplacesItWhenItDoes) {
    OwnServer();
    seen.holdNotify = true;
    P().ShowNotice(1, Notice());
    ASSERT_TRUE(PumpUntil([&] { return seen.held != nullptr; }));
    backend::Notice moved = Notice();
    moved.summary = "Break at 10:31:00 am";
    P().ShowNotice(1, moved);
    Pump();
    EXPECT_EQ(seen.notified.size(), 1u) << "sent again before the first answer";
    seen.holdNotify = false;
    sd_bus_reply_method_return(seen.held, "u", 7);
    Settle();
    ASSERT_EQ(seen.notified.size(), 2u);
    EXPECT_EQ(seen.notified[1].replaces, 7u);
    EXPECT_EQ(seen.notified[1].summary, "Break at 10:31:00 am");
    P().WithdrawNotice(1);
    PumpUntil([&] { return !seen.closed.empty(); });
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

// A server busy starting answers after the call's usual timeout (here cut
// to a second): the answer is still taken, and a notice no longer wanted by
// then is closed.
TEST_F(Bus, AServerThatAnswersAfterTheUsualTimeoutStillHasItsNoticeClosed) {
    setenv("SYSTEMD_BUS_TIMEOUT", "1", 1);
    OwnServer();
    seen.holdNotify = true;
    P().ShowNotice(1, Notice());
    const bool held = PumpUntil([&] { return seen.held != nullptr; });
    unsetenv("SYSTEMD_BUS_TIMEOUT");
    ASSERT_TRUE(held);
    P().WithdrawNotice(1);
    Pump(150);  // 1.5 s: past the usual timeout
    sd_bus_reply_method_return(seen.held, "u", 7);
    PumpUntil([&] { return !seen.closed.empty(); });
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

TEST(NoBus, NothingIsShownNothingFailsAndNothingIsTriedAgain) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    bus::Connection c;
    bus::Presence p(c, {"Testprogram", "testprogram"}, [](const backend::Event&) {});
    p.ShowStatusItem({});
    p.ShowNotice(1, {});
    p.WithdrawNotice(1);
    c.Process();
    EXPECT_EQ(c.Fd(), -1);
    EXPECT_FALSE(c.DeadlineMs()) << "no wake-ups without a bus";
}

}  // namespace
