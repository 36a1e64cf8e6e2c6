// A break that waits for a pause in the typing, and the keys after a restore
// held from the player.
#include <gtest/gtest.h>

#include <string>

#include "schedule/typing_pause.h"
#include "app/main_window.h"
#include "exercises/player.h"
#include "support/program.h"

namespace {

// A break one minute after start, at 10:01:00; the player moves only by keys.
constexpr const char* kBreakInAMinute = "[Kestravoln]\neHour=0\neMin=1\nanimate=0\n";

// A key pressed and released anywhere on the desktop, atMs from now.
void TypeElsewhere(kvtest::Program& p, uint64_t atMs) {
    const uint64_t at = p.desk().NowMs() + atMs;
    p.desk().InjectGlobalKey('E', false, at);
    p.desk().InjectGlobalKey('E', true, at + 80);
}

// Keys every 300 ms from fromMs to toMs after now.
void TypeSteadily(kvtest::Program& p, uint64_t fromMs, uint64_t toMs) {
    for (uint64_t t = fromMs; t <= toMs; t += 300) TypeElsewhere(p, t);
}

int SecondsOfDayNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
}

constexpr int kBreakAt = 10 * 3600 + 60;

TEST(TypingPause, ABreakComesAtTheFirstPauseInTheTypingAndAtTheEndOfItsWindowInAnyCase) {
    struct Case {
        std::string typing;
        int64_t fromMs, toMs;  // typing from and to, from the start at 10:00:00; empty when from > to
        int restoredAt;        // seconds after the break's time
    };
    const Case cases[] = {
        {"no typing", 1, 0, 0},
        {"typing until 10 s into the break", 55000, 70000, 11},
        {"typing through the whole window", 55000, 110000, 44},
    };
    for (const Case& c : cases) {
        kvtest::Program p(kBreakInAMinute, 10, 0, 0);
        if (c.fromMs <= c.toMs) TypeSteadily(p, static_cast<uint64_t>(c.fromMs), static_cast<uint64_t>(c.toMs));
        ASSERT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 3 * 60 * 1000)) << c.typing;
        EXPECT_EQ(SecondsOfDayNow() - kBreakAt, c.restoredAt) << c.typing;
    }
}

// The program stands still for a while inside the break's window, typing
// or not: the break held for typing comes at the first tick after, however
// late, and is not lost until tomorrow.
TEST(TypingPause, ABreakHeldForTypingComesAfterAStopThatSkipsTheEndOfItsWindow) {
    for (const int stopFor : {8, 120}) {
        kvtest::Program p(kBreakInAMinute, 10, 0, 0);
        TypeSteadily(p, 55000, 200000);
        p.Run(100 * 1000);  // 10:01:40, held
        ASSERT_TRUE(IsIconic(p.main()));
        p.desk().SetTickMs(p.desk().NowMs() + static_cast<uint64_t>(stopFor) * 1000);
        EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 1500)) << "stopped for " << stopFor << " s";
    }
}

class KeysAfterARestore : public ::testing::Test {
protected:
    // The break comes at a pause; the user goes on typing at once, into the
    // window that now has the keyboard.
    void SetUp() override {
        ASSERT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 2 * 60 * 1000));
        p.Focus();
        frameShown = player.frame;
        seqShown = player.seqPos;
    }
    void TypeIntoTheWindow(UINT vk) {
        p.desk().InjectGlobalKey(vk, false);
        p.desk().InjectGlobalKey(vk, true);
        p.Key(vk);
        p.Run(250);
    }
    bool PlayerMoved() const { return player.frame != frameShown || player.seqPos != seqShown; }
    kvtest::Program p{kBreakInAMinute, 10, 0, 0};
    int16_t frameShown = 0, seqShown = 0;
};

TEST_F(KeysAfterARestore, KeysDoNotMoveThePlayerUntilTheUserHasPausedOnce) {
    for (int i = 0; i < 12; ++i) TypeIntoTheWindow(i % 2 ? VK_RIGHT : 'A');
    EXPECT_FALSE(PlayerMoved()) << "three seconds of typing, Right keys among them";
    EXPECT_EQ(playerInputHeld, 1);
    p.Run(1100);
    EXPECT_EQ(playerInputHeld, 0);
    TypeIntoTheWindow(VK_RIGHT);
    EXPECT_TRUE(PlayerMoved()) << "a key after the pause steps the player";
}

// A click meant for the document lands on a player button as the window
// appears: it is held back like the keys, until a second without keys or
// clicks.
TEST_F(KeysAfterARestore, ClicksOnThePlayerButtonsAreHeldUntilAQuietSecond) {
    p.Click(hwndButtons[5]);  // one frame forward
    p.Run(9);
    EXPECT_FALSE(PlayerMoved()) << "a click right after the restore";
    for (int i = 0; i < 4; ++i) {
        p.Run(600);
        p.Click(hwndButtons[6]);  // the next exercise
        p.Run(10);
        EXPECT_FALSE(PlayerMoved()) << "clicks with less than a second between them";
    }
    p.Run(1100);
    EXPECT_EQ(playerInputHeld, 0);
    p.Click(hwndButtons[5]);
    p.Run(10);
    EXPECT_TRUE(PlayerMoved()) << "a click after a quiet second steps the player";
}

TEST_F(KeysAfterARestore, EscapeWorksAtOnce) {
    TypeIntoTheWindow('A');
    TypeIntoTheWindow(VK_ESCAPE);
    EXPECT_TRUE(IsIconic(p.main()));
    EXPECT_EQ(playerInputHeld, 0);
}

TEST_F(KeysAfterARestore, AnAcceleratorTypedOnIsHeldBackToo) {
    p.Key('P', 'p', true);  // Alt+p pauses the player
    p.Run(250);
    EXPECT_EQ(player.paused, 0);
}

}  // namespace
