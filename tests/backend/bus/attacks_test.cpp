// Another program on the same session bus tries to steer the program: it
// sends the notification server's signals itself, claims the server's name
// has moved to it, asks for huge answers and sends bursts of clicks.
#include "bus_fixture.h"

namespace {

class Attack : public bustest::Bus {
protected:
    // A notice shown by the real server, with the server's id 7.
    void ShowNotice() {
        OwnServer();
        P().ShowNotice(1, Notice());
        Settle();
        ASSERT_EQ(seen.notified.size(), 1u);
    }
    void EvilNotificationSignal(const char* member, uint32_t id, uint32_t reason, const char* key) {
        EvilSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", member, [&](sd_bus_message* m) {
            if (key) sd_bus_message_append(m, "us", id, key);
            else sd_bus_message_append(m, "uu", id, reason);
        });
    }
};

TEST_F(Attack, AnActionSentByAnyoneButTheServerIsIgnored) {
    ShowNotice();
    EvilNotificationSignal("ActionInvoked", 7, 0, "108");
    // The daemon's own word is the only one on who owns the server's name.
    EvilSignal("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged", [&](sd_bus_message* m) {
        const char* evil = nullptr;
        sd_bus_get_unique_name(Evil(), &evil);
        sd_bus_message_append(m, "sss", "org.freedesktop.Notifications", "", evil);
    });
    EvilNotificationSignal("ActionInvoked", 7, 0, "119");
    Settle();
    Pump();
    EXPECT_TRUE(commands.empty());
    Signal("ActionInvoked", "us", 7, "108");
    ASSERT_TRUE(PumpUntil([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<UINT>{108}) << "the server's own action still acts";
}

TEST_F(Attack, AClosedNoticeSentByAnyoneButTheServerIsNotForgotten) {
    ShowNotice();
    EvilNotificationSignal("NotificationClosed", 7, 2, nullptr);
    Settle();
    Pump();
    P().WithdrawNotice(1);
    ASSERT_TRUE(PumpUntil([&] { return !seen.closed.empty(); }));
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7}) << "the notice is still known and closed";
}

TEST_F(Attack, TheServersSignalsAreFollowedToItsNewOwner) {
    ShowNotice();
    // The server restarts under another connection; the old one is gone.
    sd_bus* second = OpenPeer();
    ASSERT_NE(second, nullptr);
    sd_bus_release_name(desk_, "org.freedesktop.Notifications");
    ASSERT_GE(sd_bus_request_name(second, "org.freedesktop.Notifications", 0), 0);
    Settle();
    Pump();
    Signal("ActionInvoked", "us", 7, "108");  // from the old owner
    Settle();
    Pump();
    EXPECT_TRUE(commands.empty());
    sd_bus_emit_signal(second, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked", "us",
                       7, "108");
    for (int i = 0; i < 200 && commands.empty(); ++i) {
        sd_bus_process(second, nullptr);
        Pump(1);
    }
    sd_bus_flush_close_unref(second);
    EXPECT_EQ(commands, std::vector<UINT>{108});
}

// 2 000 000 ids once made an answer of 9 MB, and the daemon cut the
// connection: the answer names each entry of the menu once.
TEST_F(Attack, AskingForTheSameEntriesOverAndOverGetsEachEntryOnce) {
    P().ShowStatusItem(Item());
    Settle();
    const std::vector<int32_t> ids(2'000'000, 1);
    sd_bus_message* answer =
        Ask(Evil(), "/MenuBar", "com.canonical.dbusmenu", "GetGroupProperties", [&](sd_bus_message* m) {
            sd_bus_message_append_array(m, 'i', ids.data(), ids.size() * sizeof ids[0]);
            sd_bus_message_append(m, "as", 0);
        });
    ASSERT_NE(answer, nullptr);
    ASSERT_FALSE(sd_bus_message_is_method_error(answer, nullptr));
    size_t entries = 0;
    ASSERT_GT(sd_bus_message_enter_container(answer, 'a', "(ia{sv})"), 0);
    while (sd_bus_message_skip(answer, "(ia{sv})") > 0) ++entries;
    sd_bus_message_unref(answer);
    EXPECT_EQ(entries, 1u);
    EXPECT_GE(C().Fd(), 0) << "still connected";
}

TEST_F(Attack, ABurstOfClicksInOneGroupGivesOneCommand) {
    P().ShowStatusItem(Item());
    Settle();
    sd_bus_message* answer =
        Ask(Evil(), "/MenuBar", "com.canonical.dbusmenu", "EventGroup", [&](sd_bus_message* m) {
            sd_bus_message_open_container(m, 'a', "(isvu)");
            for (int i = 0; i < 200'000; ++i) sd_bus_message_append(m, "(isvu)", i % 2 ? 1 : 4, "clicked", "i", 0, 0u);
            sd_bus_message_close_container(m);
        });
    ASSERT_NE(answer, nullptr);
    EXPECT_FALSE(sd_bus_message_is_method_error(answer, nullptr));
    sd_bus_message_unref(answer);
    EXPECT_EQ(commands, std::vector<UINT>{118}) << "the first click only";
}

}  // namespace
