// A lost session bus comes back: the pause before each try, and what the
// program puts on the bus again once it is back.
#include "bus_fixture.h"

namespace {

TEST(RetryDelay, StartsAtASecondDoublesToFiveMinutesAndStartsAgainAfterALongRun) {
    struct Case {
        uint64_t lastMs, upMs, expectedMs;
    };
    for (const Case& c : {Case{0, 0, 1000}, Case{1000, 0, 2000}, Case{2000, 10, 4000},
                          Case{256'000, 0, 300'000}, Case{300'000, 0, 300'000},
                          Case{300'000, 299'999, 300'000}, Case{300'000, 300'000, 1000}})
        EXPECT_EQ(bus::RetryDelayMs(c.lastMs, c.upMs), c.expectedMs) << c.lastMs << " ms, up " << c.upMs << " ms";
}

using bustest::Bus;

TEST_F(Bus, ALostBusIsOpenedAgainWithTheItemAndThePendingNotice) {
    OwnWatcher();
    OwnServer();
    P().ShowStatusItem(Item());
    P().ShowNotice(1, Notice());
    Settle();
    ASSERT_EQ(seen.registered.size(), 1u);
    ASSERT_EQ(seen.notified.size(), 1u);
    int opened = 0;
    C().Watch(this, [&](sd_bus*) { ++opened; }, [] {});
    EXPECT_EQ(opened, 1) << "a user that comes later is told at once";

    StopDaemon();
    sd_bus_flush_close_unref(desk_);
    desk_ = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return C().Fd() < 0; }));
    const auto retry = C().DeadlineMs();
    ASSERT_TRUE(retry) << "a try is waiting";
    Pump(20);
    EXPECT_EQ(opened, 1) << "not before the pause is over";

    StartDaemon();
    desk_ = OpenPeer();
    ASSERT_NE(desk_, nullptr);
    seen.registered.clear();
    seen.notified.clear();
    OwnWatcher();
    OwnServer();
    ASSERT_TRUE(PumpUntil([&] { return !seen.registered.empty() && !seen.notified.empty(); }));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(seen.registered, std::vector<std::string>{Program()});
    EXPECT_EQ(seen.notified[0].summary, "Break at 10:01:00 am");
    EXPECT_EQ(seen.notified[0].replaces, 7u) << "replaces the one a server may still show";
    C().Unwatch(this);
}

TEST_F(Bus, ANoticeWithdrawnWhileTheBusIsAwayIsNotShownWhenItIsBack) {
    OwnServer();
    P().ShowNotice(1, Notice());
    Settle();
    StopDaemon();
    sd_bus_flush_close_unref(desk_);
    desk_ = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return C().Fd() < 0; }));
    P().WithdrawNotice(1);
    StartDaemon();
    desk_ = OpenPeer();
    ASSERT_NE(desk_, nullptr);
    seen.notified.clear();
    OwnServer();
    ASSERT_TRUE(PumpUntil([&] { return C().Fd() >= 0; }));
    Settle();
    EXPECT_TRUE(seen.notified.empty());
}

}  // namespace
