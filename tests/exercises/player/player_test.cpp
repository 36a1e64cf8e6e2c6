// The exercise player through whole breaks: sequences, countdowns, the buttons
// and keys, the timer's periods.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/main_window.h"
#include "exercises/player.h"
#include "schedule/schedule.h"
#include "platform/user/timers.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

using Shown = std::pair<std::string, int>;  // module, frame

// Records every (module, frame) the player moves to until pred holds.
std::vector<Shown> Watch(kvtest::Program& p, const std::function<bool()>& pred, uint32_t maxMs) {
    std::vector<Shown> seen;
    p.RunUntil(
        [&] {
            // The state is recorded before pred is asked, so the one that ends the wait is in the
            // list as well.
            Shown now{p.LoadedModule(), player.frame};
            // Compares with the last entry alone: a frame that stays is listed once, but a loop
            // coming back to it lists it again.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            return pred();
        },
        maxMs);
    return seen;
}

// Merges neighbours of the same module but keeps later visits, so a sequence that returns to
// begin.dll shows it twice.
std::vector<std::string> Modules(const std::vector<Shown>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen)
        if (out.empty() || out.back() != s.first) out.push_back(s.first);
    return out;
}

// Leaves out frame numbers below 1, which are no frames of the module. Separate visits to one
// module run together in the result.
std::vector<int> FramesOf(const std::vector<Shown>& seen, const std::string& module) {
    std::vector<int> out;
    for (const auto& s : seen)
        if (s.first == module && s.second >= 1) out.push_back(s.second);
    return out;
}

// start=0 shows the window at once instead of the default minimized start.
constexpr const char* kAutoShown = "[Kestravoln]\nanimate=1\nstart=0\nsound=0\n";

TEST(Player, AWholeBreakPlaysTheSequenceOnceMoreFromTheStartAndEndsMinimized) {
    kvtest::Program p(kAutoShown, 10, 0, 0);
    std::vector<Shown> seen = Watch(p, [&] { return IsIconic(p.main()) != 0; }, 30 * 60 * 1000);
    ASSERT_TRUE(IsIconic(p.main())) << "the break ends by itself";
    EXPECT_EQ(Modules(seen), (std::vector<std::string>{"begin.dll", "quick.dll", "end.dll", "begin.dll"}));
    // quick.dll opens with two animation loops of two passes each.
    std::vector<int> quick = FramesOf(seen, "quick.dll");
    // The sixteen entries are frame 1, frames 2 to 4 twice, frames 5 to 8 twice, and frame 9.
    std::vector<int> head(quick.begin(), quick.begin() + 16);
    EXPECT_EQ(head, (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 9}));
    EXPECT_EQ(quick.back(), 19);
    EXPECT_EQ(p.PlayerTimerDueIn(), 5000) << "waiting after the end of a break";
    EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u);
}

TEST(Player, WithNoTimerLeftCancelSaysSoAndLeavesThePlayerStill) {
    kvtest::Program p(kAutoShown, 10, 0, 0);
    kvtest::ModalScript script(p.desk());  // its own timer is taken before the table fills
    user::SetTimerCapacity(0);
    // The player's tick and the Cancel each fail to start the player's timer.
    for (int box = 0; box < 2; ++box)
        script.Then([&] {
            HWND top = kvtest::ModalScript::Top();
            EXPECT_NE(top, p.main());
            EXPECT_EQ(kvtest::ModalScript::Title(top), "Kestravoln");
            EXPECT_EQ(GetDlgItem(top, IDCANCEL), nullptr) << "a warning with OK alone";
            script.Key(VK_RETURN);
        });
    // SendMessage returns after the command has been handled, so the script has to be queued
    // before this call to answer a box opened within it.
    SendMessage(p.main(), WM_COMMAND, IDM_CANCEL, 0);
    script.ExpectDone();
    // -1 means that no player timer is pending; the window is minimized all the same.
    EXPECT_EQ(p.PlayerTimerDueIn(), -1);
    EXPECT_TRUE(IsIconic(p.main()));
}

TEST(Player, WithoutAutomaticAdvanceEachFrameWaitsForAKey) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0);
    p.Focus();
    // A full minute is far longer than the frame's countdown, so what holds the player here is the
    // missing key.
    p.Run(60 * 1000);
    EXPECT_EQ(p.LoadedModule(), "begin.dll");
    EXPECT_EQ(player.frame, 1);
    EXPECT_EQ(player.countdown, 0);
    // begin.dll has a single frame, so one step forward already leads into the next module.
    p.Key(VK_RIGHT);
    p.Run(100);
    EXPECT_EQ(p.LoadedModule(), "quick.dll");
    EXPECT_EQ(player.frame, 1);
    EXPECT_EQ(player.countdown, 15) << "the table's countdown, counted down from the next second";
    p.Run(1000);
    EXPECT_EQ(player.countdown, 14);
}

TEST(Player, AnOrdinaryFrameCountsDownOncePerSecondAndStaysItsSecondsPlusOne) {
    kvtest::Program p(kAutoShown, 10, 0, 0);
    // Position 0 is begin.dll, so position 1 is the first real exercise.
    ASSERT_TRUE(p.RunUntil([] { return player.frame == 1 && player.seqPos == 1; }, 10000));
    ASSERT_EQ(player.countdown, 15);
    uint64_t arrived = p.desk().NowMs();
    ASSERT_TRUE(p.RunUntil([] { return player.frame == 2; }, 20000));
    // Fifteen ticks take the countdown from 15 to 0 and the sixteenth moves on, which makes 16 *
    // 1000 ms.
    EXPECT_EQ(p.desk().NowMs() - arrived, 16000u);
}

TEST(Player, ALoopFrameOfNoTimeLeavesTheLoopAtOnce) {
    // SeqList0 names modules as 100 plus their table index: 100 is begin, 109 legs and 111 end.
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\nSeqList0=100,109,111\n", 10, 0, 0);
    // The link is exchanged while the player is still at begin.dll, so the ordinary load of
    // legs.dll finds the fixture module.
    fs::remove(p.dir() / "legs.dll");
    fs::create_symlink(fs::path(KV_FIXTURE_DIR) / "zerotime.dll", p.dir() / "legs.dll");
    p.Focus();
    p.Key(VK_UP);  // to legs.dll, frame 1
    p.Run(100);
    ASSERT_EQ(p.LoadedModule(), "legs.dll");
    ASSERT_EQ(player.frame, 1);
    p.Key(VK_RIGHT);
    p.Run(100);
    EXPECT_EQ(player.frame, 4) << "the frame after the loop's closing frame";
    EXPECT_EQ(player.loopStep, 0);
}

TEST(Player, FramesOfNothingButZeroTimeLoopsNeitherRecurseWithoutEndNorSpin) {
    kvtest::Program p("[Kestravoln]\nanimate=1\nstart=0\nSeqList0=100,109,111\n", 10, 0, 0);
    fs::remove(p.dir() / "legs.dll");
    fs::create_symlink(fs::path(KV_FIXTURE_DIR) / "allzero.dll", p.dir() / "legs.dll");
    uint64_t waitsBefore = p.desk().waits;
    p.Run(10 * 60 * 1000);
    // Ten minutes at one wake-up per second come to about 600 waits. 2000 leaves room for others,
    // while a player that moved on without waiting would go far beyond it.
    EXPECT_LT(p.desk().waits - waitsBefore, 2000u) << "about one wake-up per second or fewer";
}

TEST(Player, CommandsMoveThroughTheSequence) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\nSeqList0=100,102,104,111\n", 10, 0, 0);
    p.Focus();
    p.Run(100);
    struct Case {
        UINT vk;
        const char* module;
        int frame;  // 0: the module's last frame
    };
    // The cases form one walk: each key starts from where the one before it left the player, so
    // their order matters. The sequence is a ring, as VK_LEFT from begin.dll leads to end.dll and
    // VK_RIGHT leads back.
    const Case cases[] = {
        {VK_UP, "quick.dll", 1},   // next exercise
        {VK_UP, "neck.dll", 1},
        {VK_DOWN, "quick.dll", 0},  // previous exercise, at its last frame
        {VK_END, "end.dll", 1},
        {VK_HOME, "begin.dll", 0},
        {VK_LEFT, "end.dll", 0},  // one frame back from frame 1
        {VK_RIGHT, "begin.dll", 1},
        {VK_SPACE, "quick.dll", 1},
    };
    for (const Case& c : cases) {
        p.Key(c.vk);
        p.Run(50);
        EXPECT_EQ(p.LoadedModule(), c.module) << "after key " << c.vk;
        // A 0 is replaced by the frame count of the module loaded by now, so the table needn't
        // know each module's length.
        EXPECT_EQ(player.frame, c.frame ? c.frame : player.frameCount) << "after key " << c.vk;
        EXPECT_EQ(GetFocus(), p.main());
    }
}

TEST(Player, PauseFreezesTheCountdownUntilResumed) {
    kvtest::Program p(kAutoShown, 10, 0, 0);
    p.Focus();
    ASSERT_TRUE(p.RunUntil([] { return player.seqPos == 1 && player.countdown == 10; }, 30000));
    p.Key('P', 'p', true);
    p.Run(5000);
    EXPECT_EQ(player.paused, 1);
    EXPECT_EQ(player.countdown, 10);
    p.Key('H', 'h', true);
    p.Run(3000);
    EXPECT_EQ(player.paused, 0);
    // Three seconds after resuming take 10 down to 7; the five paused seconds are not made up for.
    EXPECT_EQ(player.countdown, 7);
}

TEST(Player, EscapeMinimizesAndTheNextRestoreStartsAgain) {
    kvtest::Program p(kAutoShown, 10, 0, 0);
    p.Focus();
    ASSERT_TRUE(p.RunUntil([] { return player.seqPos == 1 && player.frame == 3; }, 60000));
    // Read before the key is sent, because Run moves the clock. Adding 2 to the hour needs no wrap
    // at midnight, since the program starts at 10:00:00 and the wait above is at most a minute.
    SYSTEMTIME st;
    GetLocalTime(&st);
    char expected[16];
    wsprintf(expected, "%02d:%02d:%02d", st.wHour + 2, st.wMinute, st.wSecond);
    p.Key(VK_ESCAPE);
    p.Run(100);
    EXPECT_TRUE(IsIconic(p.main()));
    EXPECT_STREQ(nextBreakText, expected) << "two hours from the moment of the Cancel";
    EXPECT_EQ(p.PlayerTimerDueIn(), 4900) << "5000 ms from the Cancel, 100 ms ago";
    SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
    p.Run(100);
    // The break was left at position 1, frame 3, so these values show a fresh start and not a
    // continuation.
    EXPECT_EQ(player.seqPos, 0);
    EXPECT_EQ(player.frame, 1);
}

TEST(Player, SnoozeBringsTheBreakBackInFiveMinutes) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\nAwayMinutes=0\n", 10, 0, 0);
    SendMessage(p.main(), WM_COMMAND, IDM_SNOOZE, 0);
    EXPECT_TRUE(IsIconic(p.main()));
    EXPECT_STREQ(nextBreakText, "10:05:00");
    EXPECT_EQ(p.PlayerTimerDueIn(), 1000) << "timer 1 keeps the reset's rate";
    EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 6 * 60 * 1000));
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour * 3600 + st.wMinute * 60 + st.wSecond, 10 * 3600 + 5 * 60);
}

TEST(Player, TheWindowIsPlacedByTheScreenSize) {
    struct Case {
        int w, h;
        RECT expected;
    };
    // The expected windows are centred: 434 pixels on a width of 640 leave 103 on each side, and
    // 541 on 800 leave 259, split into 129 and 130.
    for (const Case& c : {Case{640, 480, {103, 44, 537, 436}}, Case{800, 600, {129, 59, 670, 541}}}) {
        kvtest::Program p("", 10, 0, 0, c.w, c.h);
        RECT r;
        GetWindowRect(p.main(), &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(Player, ABreakDueWhileMinimizedRestoresTheWindow) {
    kvtest::Program p("[Kestravoln]\neHour=0\neMin=1\nanimate=0\n", 10, 0, 0);
    EXPECT_TRUE(IsIconic(p.main())) << "start minimized is the default";
    EXPECT_TRUE(p.RunUntil([&] { return !IsIconic(p.main()); }, 2 * 60 * 1000));
    SYSTEMTIME st;
    GetLocalTime(&st);
    // One minute after the start at 10:00:00.
    EXPECT_EQ(st.wMinute, 1);
}

}  // namespace

// The instruction text as the desktop shows it, one row of pixels after another.
std::vector<uint32_t> ShownText(kvtest::Program& p) {
    const headless::WindowState* ws = p.desk().Window(static_cast<backend::WindowId>(HandleValue(p.main())));
    RECT client;
    GetClientRect(p.main(), &client);
    // rcText is in client coordinates, but the presented picture begins above them, so rows are
    // shifted by this much and columns are not.
    int top = ws->presentedHeight - client.bottom;  // the menu bar above the client area
    std::vector<uint32_t> out;
    for (int y = rcText.top; y < rcText.bottom; ++y)
        for (int x = rcText.left; x < rcText.right; ++x)
            out.push_back(ws->presented[static_cast<size_t>((top + y) * ws->presentedWidth + x)]);
    return out;
}

// On a large screen the status line reaches under the text: a loop step that
// repaints the picture and the status line must leave the text alone.
TEST(Player, EachFrameShowsItsOwnTextWithNothingLeftOfTheOneBefore) {
    kvtest::Program p(kAutoShown, 10, 0, 0, 1024, 768);
    // Without this overlap a status line painted over the text could not occur, and the test would
    // prove nothing.
    ASSERT_GT(rcText.right, rcStatus.left);
    std::vector<uint32_t> before;
    int changes = 0;
    for (int second = 0; second < 30 * 60 && !IsIconic(p.main()); ++second) {
        p.Run(1000);
        if (p.LoadedModule().empty() || IsIconic(p.main())) continue;
        std::vector<uint32_t> shown = ShownText(p);
        if (shown == before) continue;
        int16_t text = player.textId;
        // A full repaint with erasing gives the clean picture to compare with; Run(0) lets it
        // happen without moving the clock on.
        InvalidateRect(p.main(), nullptr, TRUE);
        p.Run(0);
        // If the player changed its text meanwhile, the two pictures show different texts and
        // can't be compared.
        if (player.textId != text) continue;
        before = ShownText(p);
        size_t wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != before[i];
        ASSERT_EQ(wrong, 0u) << "pixels unlike a clean paint: " << p.LoadedModule() << ", text " << text;
        ++changes;
    }
    // Guards against passing without having compared anything.
    EXPECT_GT(changes, 10);
}
