// The user's idle time: the rule that joins the sources, the watches that
// read a compositor's idle notices, and the whole road through the layer on
// the headless desktop.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backend/headless/headless.h"
#include "platform/backend/idle_watches.h"
#include "platform/platform.h"
#include "platform/user/idle.h"

namespace {

TEST(UserIdle, EachKindIsTheLeastThatItsSourcesSay) {
    constexpr std::optional<uint64_t> none;
    const struct {
        const char* what;
        user::IdleSeen seen;
        uint64_t keys, any;
    } cases[] = {
        // now is 10000 throughout
        {"a key 3 s ago", {7000, 7000, none, none}, 3000, 3000},
        {"a click after the key", {7000, 9000, none, none}, 3000, 1000},
        {"pointer motion is no typing", {7000, 7000, 500, none}, 3000, 500},
        {"a counter that has missed the key", {7000, 7000, 8000, none}, 3000, 3000},
        {"the compositor saw input since", {7000, 7000, none, 200}, 200, 200},
        {"the compositor proves less than the key", {7000, 7000, 2000, 5000}, 3000, 2000},
        {"a time past now reads as now", {12000, 12000, none, none}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(user::UserIdleMs(c.seen, 10000, IDLE_KEYS), c.keys) << c.what;
        EXPECT_EQ(user::UserIdleMs(c.seen, 10000, IDLE_ANY), c.any) << c.what;
        EXPECT_EQ(user::UserIdleMs(c.seen, 10000, 3), 0u) << c.what;
    }
}

TEST(UserIdle, WatchesProveIdleTimeFromTheirNotices) {
    const uint64_t marks[] = {1000, 60000};
    backend::IdleWatches w;
    w.Reset(marks);
    EXPECT_EQ(w.IdleMs(5000), 0u) << "every watch starts active";
    w.Idled(0, 6000);
    EXPECT_EQ(w.IdleMs(6000), 1000u);
    EXPECT_EQ(w.IdleMs(20000), 15000u) << "the mark's time and all since";
    w.Idled(0, 9000);
    EXPECT_EQ(w.IdleMs(20000), 15000u) << "a second notice proves no more than the first";
    w.Idled(1, 65000);
    EXPECT_EQ(w.IdleMs(70000), 65000u);
    w.Resumed();
    EXPECT_FALSE(w.AnyIdle());
    EXPECT_EQ(w.IdleMs(70500), 0u);
    w.Idled(7, 71000);  // no such watch
    EXPECT_EQ(w.IdleMs(71000), 0u);

    w.Reset(marks);
    w.Seed(2500, 100000);
    EXPECT_EQ(w.IdleMs(100000), 2500u) << "asked once: idle since 97500";
    EXPECT_EQ(w.IdleMs(101000), 3500u);
    w.Reset(marks);
    w.Seed(500, 100000);
    EXPECT_EQ(w.IdleMs(100000), 0u) << "below every mark nothing is proven";
}

class IdleOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override { start = be.NowMs(); }
    // Runs the layer's loop to ms after the start.
    void At(uint64_t ms) { headless::RunFor(static_cast<uint32_t>(start + ms - be.NowMs())); }
    headless::HeadlessBackend& be = headless::Install();
    uint64_t start = 0;
};

TEST_F(IdleOnTheDesktop, KeysClicksAndMotionEachCountForTheirKinds) {
    SetUserIdleThreshold(IDLE_ANY, 60000);
    EXPECT_TRUE(be.watchingGlobalInput) << "keys elsewhere are watched once a mark is set";
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 0u) << "nothing proves an absence before the first look";
    EXPECT_GT(GetUserIdleTime(IDLE_KEYS), 60000u) << "no key yet: nobody is typing";
    be.onIdle = [] {};
    be.InjectGlobalKey('A', false, start + 1000);
    be.InjectGlobalButton(1, false, start + 4000);
    be.InjectPointerMotion(start + 6000);
    At(3000);
    EXPECT_EQ(GetUserIdleTime(IDLE_KEYS), 2000u);
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 2000u);
    At(5000);
    EXPECT_EQ(GetUserIdleTime(IDLE_KEYS), 4000u);
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 1000u) << "the click";
    At(9000);
    EXPECT_EQ(GetUserIdleTime(IDLE_KEYS), 8000u);
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 3000u) << "the motion";
    be.seesPointerMotion = false;
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 5000u) << "a desktop that shows no motion leaves the click";
    EXPECT_EQ(GetUserIdleTime(0), 0u);
    EXPECT_FALSE(SetUserIdleThreshold(3, 1000));
}

TEST_F(IdleOnTheDesktop, ACompositorsNoticesAreExactAtTheMarksSet) {
    be.compositorNotices = true;
    be.seesPointerMotion = false;
    be.inputReach = backend::InputReach::XPrograms;
    SetUserIdleThreshold(IDLE_KEYS, 1000);
    SetUserIdleThreshold(IDLE_ANY, 300000);
    EXPECT_EQ(be.idleMarks, (std::vector<uint64_t>{1000, 300000}));
    be.onIdle = [] {};
    for (uint64_t t = 10000; t <= 12000; t += 400) be.InjectCompositorActivity(start + t);
    const struct {
        uint64_t at;
        DWORD idle;
    } looks[] = {
        {500, 0},        {999, 0},          {1000, 1000},      {9000, 9000},  {10000, 0},
        {12999, 0},      {13000, 1000},     {100000, 88000},   {311999, 299999},
        {312000, 300000}, {400000, 388000},
    };
    for (const auto& l : looks) {
        At(l.at);
        EXPECT_EQ(GetUserIdleTime(IDLE_KEYS), l.idle) << "at " << l.at;
        EXPECT_EQ(GetUserIdleTime(IDLE_ANY), l.idle) << "at " << l.at;
    }
    be.InjectGlobalKey('A', true, start + 400500);
    At(401000);
    EXPECT_EQ(GetUserIdleTime(IDLE_ANY), 500u) << "an X program's key as well";
    SetUserIdleThreshold(IDLE_ANY, 0);
    EXPECT_EQ(be.idleMarks, (std::vector<uint64_t>{1000}));
}

}  // namespace
