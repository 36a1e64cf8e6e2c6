// The session-bus side of the status item and the notices, against a bus
// daemon of the test's own and a second connection playing the desktop: the
// tray's watcher and a notification server.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/bus/presence.h"
#include "support/temp_dir.h"

namespace {

// What the desktop's side saw.
struct Desktop {
    std::vector<std::string> registered;
    std::vector<std::string> notifiedSummaries;
    std::vector<std::vector<std::string>> notifiedActions;
    std::vector<uint32_t> closed;
};

// The userdata is the &seen that Own passed with the table. The name points into the message, so
// push_back copies it into a string before the message is released.
int Register(sd_bus_message* m, void* userdata, sd_bus_error*) {
    const char* name = nullptr;
    sd_bus_message_read(m, "s", &name);
    static_cast<Desktop*>(userdata)->registered.push_back(name);
    return sd_bus_reply_method_return(m, "");
}

// The reply's array is written as its length, 1, and then its elements. "actions" is what tells a
// client that buttons on a notice are supported.
int Capabilities(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "as", 1, "actions"); }

// Reads the arguments in the order of the signature and stops after the actions; the hints and the
// timeout are left unread.
int Notify(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* d = static_cast<Desktop*>(userdata);
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    std::vector<std::string> actions;
    // Inside the array a read returns 0 at the end of the array, which ends the loop below.
    sd_bus_message_enter_container(m, 'a', "s");
    const char* a = nullptr;
    while (sd_bus_message_read(m, "s", &a) > 0) actions.push_back(a);
    d->notifiedSummaries.push_back(summary);
    d->notifiedActions.push_back(actions);
    // Each notice gets the id 7, so the tests can tell a signal for this notice (7) from one for
    // another (8).
    return sd_bus_reply_method_return(m, "u", 7);
}

int Close(sd_bus_message* m, void* userdata, sd_bus_error*) {
    uint32_t id = 0;
    sd_bus_message_read(m, "u", &id);
    static_cast<Desktop*>(userdata)->closed.push_back(id);
    return sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable kWatcher[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", Register, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable kNotifications[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// Runs a private bus daemon for each test and holds both ends in one thread: desk_ plays the
// desktop, presence_ is the code under test. Neither end moves unless a test pumps it, so a test
// decides who has read what.
class Bus : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string socket = dir_ + "/bus", config = dir_ + "/bus.conf";
        // No service directories: nothing installed on this machine is started for us.
        std::FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Any client may own any name and send to any other, which lets desk_ take the watcher's
        // and the notification server's names.
        std::fprintf(f,
                     "<busconfig><type>session</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                     "</busconfig>\n",
                     socket.c_str());
        std::fclose(f);
        daemon_ = fork();
        if (daemon_ == 0) {
            execlp("dbus-daemon", "dbus-daemon", "--nofork", ("--config-file=" + config).c_str(),
                   static_cast<char*>(nullptr));
            // If the exec fails, the child must leave here, or it would go on as a second copy of
            // the test program. The parent then finds no bus and fails on the assertion below.
            _exit(127);
        }
        // Must come before either side connects: sd_bus_open_user reads the variable, and
        // presence_ is created only at the first P().
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        // The socket may be there a moment before the daemon listens on it.
        for (int i = 0; i < 500 && sd_bus_open_user(&desk_) < 0; ++i) {
            // Keeps desk_ null after a failed try, since the assertion after the loop tests it for
            // null. 500 tries of 10 ms give the daemon about five seconds.
            desk_ = nullptr;
            usleep(10000);
        }
        ASSERT_NE(desk_, nullptr) << "no dbus-daemon";
    }
    void TearDown() override {
        // Both connections close while the daemon still runs. This also works after a SetUp that
        // failed early, as sd_bus_flush_close_unref accepts null.
        presence_.reset();
        sd_bus_flush_close_unref(desk_);
        StopDaemon();
    }
    void StopDaemon() {
        // Makes a second call harmless, as when a test has stopped the daemon before TearDown
        // does. It also keeps a failed fork's -1 from kill, where -1 means every process that may
        // be signalled.
        if (daemon_ <= 0) return;
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
        daemon_ = 0;
    }
    // Creates the presence at the first call, so a test can set up the desktop before or after the
    // program connects. Commands land in the commands vector in the order they arrive.
    bus::Presence& P() {
        if (!presence_)
            presence_ = std::make_unique<bus::Presence>([this](const backend::Event& e) { commands.push_back(e.command); });
        return *presence_;
    }
    void Own(const char* name, const char* path, const char* interface, const sd_bus_vtable* vtable) {
        // The object is in place before the name is taken, so a client that reacts to the new name
        // finds its methods there.
        ASSERT_GE(sd_bus_add_object_vtable(desk_, nullptr, path, interface, vtable, &seen), 0);
        ASSERT_GE(sd_bus_request_name(desk_, name, 0), 0);
    }
    // Both sides take their turns until nothing happens for a while.
    void Pump(int rounds = 30) {
        for (int i = 0; i < rounds; ++i) {
            while (sd_bus_process(desk_, nullptr) > 0) {}
            if (presence_) presence_->Process();
            // poll skips an entry whose descriptor is negative, so a missing or disconnected
            // presence needs no case of its own. A round without traffic lasts 10 ms.
            pollfd fds[2] = {{sd_bus_get_fd(desk_), static_cast<short>(sd_bus_get_events(desk_)), 0},
                             {presence_ ? presence_->Fd() : -1, presence_ ? presence_->Events() : short(0), 0}};
            poll(fds, 2, 10);
        }
    }
    // Pumps until pred holds, for at most five seconds (a loaded machine is slow).
    bool PumpUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 500 && !pred(); ++i) Pump(1);
        return pred();
    }
    // sd-bus reports UINT64_MAX when it has no timeout to keep; a call still waiting for its reply
    // would give a finite one.
    static bool Answered(sd_bus* bus) {
        uint64_t t = 0;
        return sd_bus_get_timeout(bus, &t) >= 0 && t == UINT64_MAX;
    }
    // Until every call either side made has its answer.
    void Settle() {
        // The result is dropped: running out of time is no failure here, and the checks that
        // follow a Settle have to catch it.
        PumpUntil([&] { return Answered(desk_) && (!presence_ || !presence_->DeadlineMs()); });
    }
    // Signals come in order: a check after a later one covers the earlier ones.
    void Signal(const char* member, const char* types, uint32_t id, const char* key) {
        sd_bus_emit_signal(desk_, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", member, types,
                           id, key);
    }
    void MenuClick(int id) {
        // With a reply handler, so that Settle waits for the answer.
        sd_bus_call_method_async(
            desk_, nullptr, ItemName().c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
            [](sd_bus_message*, void*, sd_bus_error*) { return 0; }, nullptr, "isvu", id, "clicked", "i", 0, 0u);
        Settle();
    }
    // The bus name the presence is expected to take, made from this process's id. It serves both
    // as the expected registration and as the address for menu clicks.
    std::string ItemName() const { return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1"; }
    static backend::StatusItem Item() {
        backend::StatusItem item;
        item.window = 5;
        item.title = "Kestravoln";
        // The menu ids in the tests are positions counted from 1, not command numbers: 1 is Snooze
        // (108), 2 the separator, 3 the disabled Exit (111), 4 Wait (118).
        item.menu = {{108, "&Snooze"}, {}, {111, "E&xit", false, false, false}, {118, "&Wait", true, true}};
        item.activateCommand = 117;
        return item;
    }
    static backend::Notice Notice() {
        return {5, "Break at 10:01:00 am", "", {{108, "Snooze"}, {119, "Skip"}}};
    }

    Desktop seen;
    std::vector<UINT> commands;
    sd_bus* desk_ = nullptr;
    std::unique_ptr<bus::Presence> presence_;
    TempFolder folder_;
    // Initialized from folder_, so it has to stay declared after it.
    const std::string dir_ = folder_.path().string();
    pid_t daemon_ = 0;
};

TEST_F(Bus, TheItemRegistersWithAWatcherThatIsThereAndWithOneThatComesLater) {
    P().ShowStatusItem(Item());
    Settle();
    EXPECT_TRUE(seen.registered.empty()) << "no watcher yet, and no error";
    // The item was shown earlier and is not shown again: the appearance of the watcher's name
    // alone must bring the registration.
    Own("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", kWatcher);
    ASSERT_TRUE(PumpUntil([&] { return !seen.registered.empty(); }));
    EXPECT_EQ(seen.registered.front(), ItemName());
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

TEST_F(Bus, ANoticeOffersItsActionsAndOnlyThoseComeBack) {
    P().ShowNotice(1, Notice());
    Settle();  // no server: nothing shown, and its capabilities are not taken as none
    Own("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        kNotifications);
    P().ShowNotice(1, Notice());
    Settle();
    // Exactly one: the notice shown while there was no server is not sent later.
    ASSERT_EQ(seen.notifiedSummaries.size(), 1u);
    // Each action travels as a pair of strings, the command number as its key and then its label.
    EXPECT_EQ(seen.notifiedActions[0], (std::vector<std::string>{"108", "Snooze", "119", "Skip"}));
    Signal("ActionInvoked", "us", 7, "111");  // Exit was not offered
    Signal("ActionInvoked", "us", 8, "108");  // another program's notice
    Signal("ActionInvoked", "us", 7, "x");
    Signal("ActionInvoked", "us", 7, "108");
    PumpUntil([&] { return !commands.empty(); });
    EXPECT_EQ(commands, std::vector<UINT>{108});
    P().WithdrawNotice(1);
    PumpUntil([&] { return !seen.closed.empty(); });
    // The program withdraws by its own number, 1, but the server must be told the id it gave out,
    // 7.
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

TEST_F(Bus, ANoticeWithdrawnBeforeTheServerAnsweredIsClosedWhenItDoes) {
    Own("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        kNotifications);
    P().ShowNotice(1, Notice());
    // The server answers; the program has not read the answer yet.
    for (int i = 0; i < 2500 && seen.notifiedSummaries.empty(); ++i) {
        // The order matters: the program's turn comes first, so when the desktop side handles
        // Notify the loop ends with the reply still unread. Settle would read it and spoil the
        // case.
        P().Process();
        while (sd_bus_process(desk_, nullptr) > 0) {}
        usleep(2000);
    }
    ASSERT_EQ(seen.notifiedSummaries.size(), 1u);
    // The server's id is not known to the program yet, so the withdrawal has to be kept until the
    // reply brings it.
    P().WithdrawNotice(1);
    PumpUntil([&] { return !seen.closed.empty(); });
    EXPECT_EQ(seen.closed, std::vector<uint32_t>{7});
}

TEST_F(Bus, ABusThatGoesAwayIsDroppedAndNothingFails) {
    P().ShowStatusItem(Item());
    P().ShowNotice(1, Notice());
    Settle();
    // Shows that there was a connection, so that the -1 below means it was dropped.
    ASSERT_GE(P().Fd(), 0);
    StopDaemon();
    for (int i = 0; i < 500 && P().Fd() >= 0; ++i) {
        pollfd p{P().Fd(), P().Events(), 0};
        poll(&p, 1, 10);
        P().Process();
    }
    EXPECT_EQ(P().Fd(), -1);
    // With no deadline left, a caller does not wake up for replies that can no longer come.
    EXPECT_FALSE(P().DeadlineMs());
    P().ShowStatusItem(Item());
    P().ShowNotice(1, Notice());
    P().WithdrawNotice(1);
    EXPECT_EQ(P().Fd(), -1) << "not tried again";
}

// Uses no fixture and so no daemon. The address is set before the presence is made; the Bus tests
// set their own again in SetUp.
TEST(NoBus, NothingIsShownAndNothingFails) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    bus::Presence p([](const backend::Event&) {});
    p.ShowStatusItem({});
    p.ShowNotice(1, {});
    p.WithdrawNotice(1);
    p.Process();
    EXPECT_EQ(p.Fd(), -1);
    EXPECT_FALSE(p.DeadlineMs());
}

}  // namespace
