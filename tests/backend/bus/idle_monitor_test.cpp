// GNOME Shell's idle monitor as the program follows it, against a fake
// monitor on the test's own bus, an impostor that sends its signals without
// owning its name, and a monitor that restarts or a bus that goes away.
#include <algorithm>

#include "bus_fixture.h"
#include "platform/backend/bus/idle_monitor.h"

namespace {

constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";

// The monitor's side: the watches it was asked for, by id.
struct Monitor {
    std::vector<std::pair<uint32_t, uint64_t>> idleWatches;  // id, interval
    std::vector<uint32_t> activeWatches;
    std::vector<uint32_t> removed;
    uint64_t idletime = 0;
    uint32_t nextId = 1;
};

int AddIdleWatch(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* mon = static_cast<Monitor*>(userdata);
    uint64_t interval = 0;
    sd_bus_message_read(m, "t", &interval);
    mon->idleWatches.emplace_back(mon->nextId, interval);
    return sd_bus_reply_method_return(m, "u", mon->nextId++);
}
int AddUserActiveWatch(sd_bus_message* m, void* userdata, sd_bus_error*) {
    auto* mon = static_cast<Monitor*>(userdata);
    mon->activeWatches.push_back(mon->nextId);
    return sd_bus_reply_method_return(m, "u", mon->nextId++);
}
int RemoveWatch(sd_bus_message* m, void* userdata, sd_bus_error*) {
    uint32_t id = 0;
    sd_bus_message_read(m, "u", &id);
    static_cast<Monitor*>(userdata)->removed.push_back(id);
    return sd_bus_reply_method_return(m, "");
}
int GetIdletime(sd_bus_message* m, void* userdata, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "t", static_cast<Monitor*>(userdata)->idletime);
}

const sd_bus_vtable kMonitor[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetIdletime", "", "t", GetIdletime, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddIdleWatch", "t", "u", AddIdleWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddUserActiveWatch", "", "u", AddUserActiveWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RemoveWatch", "u", "", RemoveWatch, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("WatchFired", "u", 0),
    SD_BUS_VTABLE_END,
};

class IdleMonitorBus : public bustest::Bus {
protected:
    void TearDown() override {
        monitor_.reset();
        Bus::TearDown();
    }
    bus::IdleMonitor& M() {
        if (!monitor_) {
            monitor_ = std::make_unique<bus::IdleMonitor>(C(), [this] { return now; });
            C().Open();
        }
        return *monitor_;
    }
    // The fake monitor on peer, with its watches in mon.
    void Serve(sd_bus* peer, Monitor& mon) {
        ASSERT_GE(sd_bus_add_object_vtable(peer, nullptr, kPath, kName, kMonitor, &mon), 0);
        ASSERT_GE(sd_bus_request_name(peer, kName, 0), 0);
    }
    // The monitor as mutter sends it: straight to the watch's owner.
    void Fire(sd_bus* from, uint32_t id) {
        sd_bus_message* m = nullptr;
        ASSERT_GE(sd_bus_message_new_signal(from, &m, kPath, kName, "WatchFired"), 0);
        ASSERT_GE(sd_bus_message_set_destination(m, Program().c_str()), 0);
        ASSERT_GE(sd_bus_message_append(m, "u", id), 0);
        ASSERT_GE(sd_bus_send(from, m, nullptr), 0);
        sd_bus_message_unref(m);
        Settle();
        Pump(3);
    }
    // Pumps until pred holds, with a further peer taking its turns too.
    bool PumpWith(sd_bus* peer, const std::function<bool()>& pred) {
        for (int i = 0; i < 1000 && !pred(); ++i) {
            while (sd_bus_process(peer, nullptr) > 0) {}
            Pump(1);
        }
        return pred();
    }
    // The marks set and the watches on the monitor in place.
    void Follow(Monitor& mon) {
        const uint64_t marks[] = {1000, 300000};
        M().Watch(marks);
        ASSERT_TRUE(PumpUntil([&] { return M().IdleMs().has_value(); }));
        ASSERT_EQ(mon.idleWatches.size(), 2u);
        EXPECT_EQ(mon.idleWatches[0].second, 1000u);
        EXPECT_EQ(mon.idleWatches[1].second, 300000u);
    }

    uint64_t now = 50000;
    Monitor shell;
    std::unique_ptr<bus::IdleMonitor> monitor_;
};

TEST_F(IdleMonitorBus, EachMarkIsAWatchAndTheReturnIsWatchedOnlyWhileOneHasFired) {
    Serve(desk_, shell);
    Follow(shell);
    EXPECT_EQ(M().IdleMs(), 0u);
    EXPECT_TRUE(shell.activeWatches.empty()) << "no return to watch for while the user is active";
    Fire(desk_, shell.idleWatches[0].first);
    EXPECT_EQ(M().IdleMs(), 1000u);
    now += 4000;
    EXPECT_EQ(M().IdleMs(), 5000u);
    ASSERT_EQ(shell.activeWatches.size(), 1u);
    Fire(desk_, shell.idleWatches[1].first);
    EXPECT_EQ(M().IdleMs(), 300000u);
    EXPECT_EQ(shell.activeWatches.size(), 1u) << "one return watch at a time";
    Fire(desk_, shell.activeWatches[0]);
    EXPECT_EQ(M().IdleMs(), 0u);
    Fire(desk_, shell.idleWatches[0].first);
    EXPECT_EQ(shell.activeWatches.size(), 2u) << "asked again after the next mark";
}

TEST_F(IdleMonitorBus, AnIdleTimeAlreadyRunningCountsFromTheStart) {
    shell.idletime = 7000;
    Serve(desk_, shell);
    Follow(shell);
    Settle();
    EXPECT_EQ(M().IdleMs(), 7000u);
    EXPECT_EQ(shell.activeWatches.size(), 1u);
}

TEST_F(IdleMonitorBus, SignalsFromAnyoneButTheMonitorsOwnerAreIgnored) {
    Serve(desk_, shell);
    Follow(shell);
    Fire(Evil(), shell.idleWatches[1].first);
    EXPECT_EQ(M().IdleMs(), 0u) << "no false absence";
    Fire(desk_, shell.idleWatches[0].first);
    ASSERT_EQ(shell.activeWatches.size(), 1u);
    Fire(Evil(), shell.activeWatches[0]);
    EXPECT_EQ(M().IdleMs(), 1000u) << "no false return";
    Fire(desk_, 999);
    EXPECT_EQ(M().IdleMs(), 1000u) << "an id the program never got";
}

TEST_F(IdleMonitorBus, ANewMarkReplacesTheWatchesOfTheOldOne) {
    Serve(desk_, shell);
    Follow(shell);
    const uint64_t marks[] = {2000};
    M().Watch(marks);
    ASSERT_TRUE(PumpUntil([&] { return shell.idleWatches.size() == 3 && M().IdleMs(); }));
    Settle();
    std::sort(shell.removed.begin(), shell.removed.end());
    EXPECT_EQ(shell.removed, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(shell.idleWatches[2].second, 2000u);
    Fire(desk_, shell.idleWatches[0].first);
    EXPECT_EQ(M().IdleMs(), 0u) << "a removed watch proves nothing";
}

TEST_F(IdleMonitorBus, AMonitorThatRestartsIsFollowedAndOneThatGoesTellsNothing) {
    Serve(desk_, shell);
    Follow(shell);
    sd_bus* second = OpenPeer();
    ASSERT_NE(second, nullptr);
    Monitor restarted;
    sd_bus_release_name(desk_, kName);
    Serve(second, restarted);
    ASSERT_TRUE(PumpWith(second, [&] { return restarted.idleWatches.size() == 2 && M().IdleMs(); }));
    Fire(desk_, shell.idleWatches[0].first);
    EXPECT_EQ(M().IdleMs(), 0u) << "the old owner's word counts no more";
    Fire(second, restarted.idleWatches[0].first);
    EXPECT_EQ(M().IdleMs(), 1000u);
    sd_bus_flush_close_unref(second);
    ASSERT_TRUE(PumpUntil([&] { return !M().IdleMs(); }));
}

TEST_F(IdleMonitorBus, ALostBusIsSubscribedAgainWhenItIsBack) {
    Serve(desk_, shell);
    Follow(shell);
    StopDaemon();
    sd_bus_flush_close_unref(desk_);
    desk_ = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return C().Fd() < 0; }));
    EXPECT_FALSE(M().IdleMs());
    StartDaemon();
    desk_ = OpenPeer();
    ASSERT_NE(desk_, nullptr);
    Monitor again;
    Serve(desk_, again);
    ASSERT_TRUE(PumpUntil([&] { return M().IdleMs().has_value(); })) << "subscribed again after the retry";
    EXPECT_EQ(again.idleWatches.size(), 2u);
}

}  // namespace
