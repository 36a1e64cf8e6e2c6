// The Keyboard Activity dialog on the headless desktop: its chart, labels and
// figures from the ring, Refresh, Save as and their failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "activity/activity_dialog.h"
#include "activity/activity_ring.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "exercises/player.h"
#include "resources/settings.h"
#include "platform/user/dialog.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

// LoadSettings reads each key left out here as its default, for example sound as 1. The modal test
// at the end brings its own text because it needs the player running.
constexpr const char* kQuiet = "[Kestravoln]\nanimate=0\nstart=0\n";
constexpr uint32_t kBlack = 0x000000;

class ActivityDialog : public ::testing::Test {
protected:
    // Declared before the script, which takes its desk: members are built in this order and
    // destroyed in reverse, so the desk outlives the script.
    kvtest::Program p{kQuiet, 10, 0, 0};
    kvtest::ModalScript s{p.desk()};

    // Looked up afresh at each call, so within a step it means whichever window is active then:
    // the activity dialog, or the message box on top of it.
    static HWND Dlg() { return GetActiveWindow(); }
    static std::string Text(int id) { return kvtest::ModalScript::Text(Dlg(), id); }
    // Blocks until the dialog ends. Steps have to be queued before this call, and the last one has
    // to close the dialog.
    void Open() { SendMessage(p.main(), WM_COMMAND, IDM_ACTIVITY, 0); }
    void Refresh() { s.Click(GetDlgItem(Dlg(), KBD_REFRESH), 5, 5); }

    // The ring as a test wants it: the given slots, the rest 0, and the
    // minute in progress begun fractionMs ago.
    static void SetRing(int16_t minute, const std::vector<std::pair<int, int16_t>>& slots, uint32_t fractionMs,
                        int16_t fill = 0) {
        for (int16_t& c : activityRing.minuteCounts) c = fill;
        for (auto [slot, count] : slots) activityRing.minuteCounts[slot] = count;
        activityRing.currentMinute = minute;
        activityRing.minuteStartTick = GetTickCount() - fractionMs;
    }
    static std::string Labels(int first, int last) {
        std::string out;
        for (int id = first; id <= last; ++id) out.append(out.empty() ? "" : " ").append(Text(id));
        return out;
    }
    bool Black(int x, int y) const { return s.Pixel(Dlg(), x, y) == kBlack; }
    // Whether a black pixel lies within tolerance of (x, y).
    bool BlackNear(int x, int y, int tolerance = 1) const {
        for (int dy = -tolerance; dy <= tolerance; ++dy)
            for (int dx = -tolerance; dx <= tolerance; ++dx)
                if (Black(x + dx, y + dy)) return true;
        return false;
    }
};

TEST_F(ActivityDialog, TheChartFrameIsWhereTheProgramDrawsIt) {
    s.Then([&] {
        ASSERT_EQ(kvtest::ModalScript::Title(Dlg()), "Keyboard Activity");
        RECT w;
        GetWindowRect(GetDlgItem(Dlg(), KBD_CHART), &w);
        POINT tl{w.left, w.top}, br{w.right, w.bottom};
        // GetWindowRect gives screen coordinates while chartRect holds client ones, so both
        // corners are converted before they are compared.
        ScreenToClient(Dlg(), &tl);
        ScreenToClient(Dlg(), &br);
        EXPECT_EQ(chartRect.left, tl.x);
        EXPECT_EQ(chartRect.top, tl.y);
        EXPECT_EQ(chartRect.right, br.x);
        EXPECT_EQ(chartRect.bottom, br.y);
        EXPECT_EQ(s.Pixel(Dlg(), chartRect.left + 5, chartRect.top + 20), 0xC0C0C0u) << "gray inside the frame";
        EXPECT_TRUE(Black(chartRect.left, chartRect.bottom - 2)) << "the frame's left edge";
        s.Key(VK_ESCAPE);
    });
    Open();
}

TEST_F(ActivityDialog, RightAfterStartUpItShowsTheFirstMinute) {
    // The labels below hold for minute 1 only; at minute 2 the axis would already read
    // differently, so the test stops here instead of failing on each text.
    ASSERT_EQ(activityRing.currentMinute, 1) << "the virtual system has run for more than a minute";
    s.Then([&] {
        // Label n is n * minute / 14, rounded to one decimal: 1/14 = 0.07 gives 0.1, 5/14 = 0.36
        // gives 0.4, and the fourteenth label is the minute itself.
        EXPECT_EQ(Labels(KBD_FIRSTHAXIS, KBD_LASTHAXIS), "0.1 0.1 0.2 0.3 0.4 0.4 0.5 0.6 0.6 0.7 0.8 0.9 0.9 1.0 1.1");
        // Quarters of the maximum, cut to whole numbers: 0.5, 1, 1.5 and 2 become 0, 1, 1 and 2.
        EXPECT_EQ(Labels(KBD_VAXIS1, KBD_VAXIS4), "0 1 1 2");
        EXPECT_EQ(Text(KBD_MAXIMUM), "2");
        EXPECT_EQ(Text(KBD_MINIMUM), "2");
        EXPECT_EQ(Text(KBD_TOTAL), "2");
        EXPECT_EQ(Text(KBD_AVERAGE), "2.00");
        // Only the whole minute is compared, as the decimals depend on how long the program has
        // been running.
        EXPECT_EQ(Text(KBD_ELAPSED).substr(0, 2), "1.");
        EXPECT_EQ(Text(KBD_ORIGIN), "0");
        // Slot 0 lies at the right edge and at the peak: clamped to (R - 2, T + 1).
        EXPECT_TRUE(Black(chartRect.right - 2, chartRect.top + 1));
        EXPECT_TRUE(Black(chartRect.right - 2, chartRect.bottom - 3)) << "then down to the empty older minutes";
        EXPECT_FALSE(Black(chartRect.right - 3, chartRect.top + 1)) << "nothing else at the top";
        s.Key(VK_ESCAPE);
    });
    Open();
}

// One row of the table: the ring to set up, then the texts it must give. The name appears in the
// failure message through SCOPED_TRACE.
struct ChartCase {
    const char* name;
    int16_t minute;
    std::vector<std::pair<int, int16_t>> slots;
    int16_t fill;
    uint32_t fractionMs;
    // Expected texts; nullptr: not checked.
    const char* hAxis;  // 260 to 274
    const char* vAxis;  // 245 to 248
    const char* maximum;
    const char* minimum;
    const char* total;
    const char* average;
    const char* elapsed;
};

TEST_F(ActivityDialog, LabelsAndStatisticsFollowTheRing) {
    // The average is the total over the elapsed minutes, 1234 / 10 = 123.40, but under one minute
    // it is the total itself: 2.00 at 0.50 minutes, not 4.00. The minimum passes over empty
    // minutes, and with no count at all it reads 30000 while the maximum reads 1. A fill of 100 in
    // 600 slots makes 60000, more than an int16_t holds.
    const std::vector<ChartCase> cases = {
        {"under a minute after start-up", 0, {{0, 2}}, 0, 30000,
         "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", "0 1 1 2", "2", "2", "2", "2.00", "0.50"},
        {"all counters 0", 5, {}, 0, 0, nullptr, "0 0 0 1", "1", "30000", "0", "0.00", "5.00"},
        {"minute 7", 7, {{3, 4}}, 0, 0, "0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0 4.5 5.0 5.5 6.0 6.5 7.0 7.5", nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {"minute 14", 14, {{3, 4}}, 0, 0, "1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0 14.0 15.0", nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"minute 28", 28, {{3, 4}}, 0, 0, "2 4 6 8 10 12 14 16 18 20 22 24 26 28 30", nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr},
        {"maximum 7", 3, {{1, 7}, {2, 4}}, 0, 0, nullptr, "1 3 5 7", "7", "4", "11", "3.67", nullptr},
        {"total 1234 at minute 10", 10, {{0, 1000}, {4, 234}}, 0, 0, nullptr, nullptr, "1000", "234", "1234", "123.40",
         nullptr},
        {"a total beyond 16 bits", 20, {}, 100, 0, nullptr, "25 50 75 100", "100", "100", "60000", "3000.00", nullptr},
        {"half a minute into minute 125", 125, {{0, 2}}, 0, 30000, nullptr, nullptr, nullptr, nullptr, nullptr, "0.02",
         "125.50"},
    };
    // All cases run in one opening of the dialog, two steps each. The steps run only in Open,
    // after this loop; c refers to an element of cases, which still exists then.
    for (const ChartCase& c : cases) {
        s.Then([&] {
            // Set in the same step as the refresh, so hardly any time passes before the paint. The
            // elapsed text has two decimals, and 0.01 minute is just 600 ms.
            SetRing(c.minute, c.slots, c.fractionMs, c.fill);
            Refresh();
        });
        s.Then([&] {
            SCOPED_TRACE(c.name);
            if (c.hAxis) {
                EXPECT_EQ(Labels(KBD_FIRSTHAXIS, KBD_LASTHAXIS), c.hAxis);
            }
            if (c.vAxis) {
                EXPECT_EQ(Labels(KBD_VAXIS1, KBD_VAXIS4), c.vAxis);
            }
            if (c.maximum) {
                EXPECT_EQ(Text(KBD_MAXIMUM), c.maximum);
            }
            if (c.minimum) {
                EXPECT_EQ(Text(KBD_MINIMUM), c.minimum);
            }
            if (c.total) {
                EXPECT_EQ(Text(KBD_TOTAL), c.total);
            }
            if (c.average) {
                EXPECT_EQ(Text(KBD_AVERAGE), c.average);
            }
            if (c.elapsed) {
                EXPECT_EQ(Text(KBD_ELAPSED), c.elapsed);
            }
        });
    }
    s.Then([&] { s.Key(VK_ESCAPE); });
    Open();
}

TEST_F(ActivityDialog, TheLineRunsFromTheBottomLeftThroughTheLivePointToTheClamp) {
    s.Then([&] {
        SetRing(0, {{0, 2}}, 30000);  // the live point half way across, at the peak
        Refresh();
    });
    s.Then([&] {
        const RECT& r = chartRect;
        const int mid = r.left + (r.right - r.left) / 2;
        const int top = r.top + 1, low = r.bottom - 2;
        EXPECT_TRUE(BlackNear(r.left + 2, low)) << "from (L, B - 2)";
        EXPECT_TRUE(BlackNear(mid, top)) << "up to the live point, clamped below the top";
        EXPECT_TRUE(BlackNear(r.right - 2, low)) << "down to the older minutes at (R - 2, B - 2)";
        // Half way up, the rising and the falling line and nothing else.
        const int row = (top + low) / 2;
        // The scan leaves out the frame's own columns. With left 0 and right 200, mid is 100, so
        // the rising line crosses this row near 50 and the falling one near (100 + 198) / 2 = 149.
        std::vector<int> xs;
        for (int x = r.left + 1; x < r.right - 1; ++x)
            if (Black(x, row)) xs.push_back(x);
        ASSERT_FALSE(xs.empty());
        EXPECT_NEAR(xs.front(), (r.left + mid) / 2, 2);
        EXPECT_NEAR(xs.back(), (mid + r.right - 2) / 2, 2);
        // Allows two pixels for each of the two lines, since a slanted line can cover neighbouring
        // pixels in one row.
        EXPECT_LE(xs.size(), 4u);
        EXPECT_FALSE(Black(mid, low)) << "the bottom edge stays clear under the peak";
        s.Key(VK_ESCAPE);
    });
    Open();
}

TEST_F(ActivityDialog, AfterTheRingWrappedTheOlderMinutesTraceTheRightEdge) {
    s.Then([&] {
        std::vector<std::pair<int, int16_t>> slots;
        // The ten minutes since the wrap hold 5, half the maximum of 10. Slot 10, the minute in
        // progress, is left at the fill of 0.
        for (int i = 0; i < 10; ++i) slots.push_back({i, 5});
        // What remains of the round before alternates between 10 and 0. These minutes are all
        // clamped to the same column, so the line between them runs up and down its full height.
        for (int i = 11; i < kRingMinutes; ++i) slots.push_back({i, static_cast<int16_t>(i % 2 ? 10 : 0)});
        SetRing(10, slots, 0);
        Refresh();
    });
    s.Then([&] {
        const RECT& r = chartRect;
        int missing = 0;
        for (int y = r.top + 1; y <= r.bottom - 2; ++y) missing += !Black(r.right - 2, y);
        EXPECT_EQ(missing, 0) << "a vertical trace at R - 2 from the top to B - 2";
        EXPECT_TRUE(BlackNear(r.left + (r.right - r.left) / 2, (r.top + r.bottom) / 2))
            << "slot 5 in the middle: the ten minutes since the wrap span the chart";
        // An older minute drawn inside the chart instead of at the clamp would reach the top here,
        // because its count can be the maximum.
        EXPECT_FALSE(Black(r.left + (r.right - r.left) / 2, r.top + 1)) << "nothing of the older minutes inside";
        s.Key(VK_ESCAPE);
    });
    Open();
}

// A single key-up event adds one to the count: the test below goes from 2 to 3 with one and to 5
// with two more.
backend::Event GlobalKeyUp() {
    backend::Event e{};
    e.kind = backend::Event::Kind::GlobalKey;
    e.vk = 'A';
    e.up = true;
    return e;
}

// Injecting and checking are in separate steps so that the event is handled in between. The live
// total is compared with the shown text to tell counting from repainting.
TEST_F(ActivityDialog, RefreshAndAKeyPressBringTheSnapshotUpToDate) {
    s.Then([&] {
        ASSERT_EQ(Text(KBD_TOTAL), "2");
        p.desk().Inject(GlobalKeyUp());  // typed in another program
    });
    s.Then([&] {
        EXPECT_EQ(ActivityTotal(), 3) << "the hooks count while the dialog is open";
        EXPECT_EQ(Text(KBD_TOTAL), "2") << "a snapshot until something repaints";
        Refresh();
    });
    s.Then([&] {
        EXPECT_EQ(Text(KBD_TOTAL), "3");
        p.desk().Inject(GlobalKeyUp());
        p.desk().Inject(GlobalKeyUp());
    });
    s.Then([&] {
        EXPECT_EQ(Text(KBD_TOTAL), "3");
        // Real keys go to the focused button; only a key sent to the dialog itself reaches it.
        PostMessage(Dlg(), WM_KEYDOWN, VK_F4, 0);
    });
    s.Then([&] {
        EXPECT_EQ(Text(KBD_TOTAL), "5") << "a key press reaching the dialog refreshes it";
        s.Key(VK_ESCAPE);
    });
    Open();
}

// A file that cannot be opened gives an empty string, so the checks on the text fail rather than
// the read.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ActivityDialog, SaveAsAsksFirstAndWritesTheReportOnlyOnOk) {
    const fs::path report = p.dir() / "active01.txt";
    s.Then([&] { s.Click(GetDlgItem(Dlg(), KBD_SAVEAS), 5, 5); });
    s.Then([&] {
        HWND box = Dlg();
        EXPECT_EQ(kvtest::ModalScript::Title(box), "Kestravoln");
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
        EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr) << "OK and Cancel";
        // Escape answers the question with Cancel; the next round answers it with Return, which is
        // OK.
        s.Key(VK_ESCAPE);
    });
    s.Then([&] {
        EXPECT_EQ(kvtest::ModalScript::Title(Dlg()), "Keyboard Activity") << "the dialog stays open";
        EXPECT_FALSE(fs::exists(report)) << "Cancel writes nothing";
        s.Click(GetDlgItem(Dlg(), KBD_SAVEAS), 5, 5);
    });
    s.Then([&] { s.Key(VK_RETURN); });
    s.Then([&] {
        EXPECT_EQ(kvtest::ModalScript::Title(Dlg()), "Keyboard Activity") << "no message after the save";
        const std::string text = ReadFile(report);
        // The newline belongs to the pattern: without it a total of 20 would match as well.
        EXPECT_NE(text.find("Total keystrokes: 2\n"), std::string::npos) << text.substr(0, 200);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 615);
        s.Key(VK_ESCAPE);
    });
    Open();
}

TEST_F(ActivityDialog, TheCaptionSaysWhoseKeysAreCounted) {
    using R = backend::InputReach;
    const std::pair<R, const char*> cases[] = {
        {R::AllPrograms, "Keyboard Activity"},
        {R::XPrograms, "Keyboard Activity (only X11 programs counted)"},
        {R::OwnWindows, "Keyboard Activity (only Kestravoln's own windows counted)"},
    };
    for (const auto& [reach, caption] : cases) {
        p.desk().inputReach = reach;
        s.Then([&] {
            EXPECT_EQ(kvtest::ModalScript::Title(Dlg()), caption);
            s.Key(VK_ESCAPE);
        });
        Open();
    }
    s.ExpectDone();
}

TEST_F(ActivityDialog, ASaveThatFailsIsToldAndTheDialogStays) {
    const fs::path report = p.dir() / "active01.txt";
    // A directory with the report's name makes the save fail even for root, whom missing write
    // permission would not stop.
    fs::create_directory(report);  // nothing can replace it
    s.Then([&] { s.Click(GetDlgItem(Dlg(), KBD_SAVEAS), 5, 5); });
    s.Then([&] { s.Key(VK_RETURN); });
    s.Then([&] {
        EXPECT_EQ(user::MessageBoxText(Dlg()), "The keyboard activity report could not be saved in " + report.string() + ".");
        // Dismisses the failure message only; the step after it finds the activity dialog active
        // again.
        s.Key(VK_RETURN);
    });
    s.Then([&] {
        EXPECT_EQ(kvtest::ModalScript::Title(Dlg()), "Keyboard Activity");
        s.Key(VK_ESCAPE);
    });
    Open();
    s.ExpectDone();
    EXPECT_TRUE(fs::is_directory(report));
}

// On a system-wide install the question names the user's copy, which is
// the file the report goes to.
TEST_F(ActivityDialog, SaveAsNamesTheFileItWrites) {
    // Outside the program's folder, which an ordinary user cannot write into here.
    TempFolder data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    if (::geteuid() == 0)
        kv::SetInstalledProgramDirectory(p.dir().string());
    else
        fs::permissions(p.dir(), fs::perms::owner_read | fs::perms::owner_exec);
    char question[300];
    SaveReportQuestion(question);
    const std::string named = std::strchr(question, '/');
    EXPECT_EQ(named, (data.path() / "kestravoln/active01.txt").string());
    s.Then([&] { s.Click(GetDlgItem(Dlg(), KBD_SAVEAS), 5, 5); });
    s.Then([&] { s.Key(VK_RETURN); });
    s.Then([&] { s.Key(VK_ESCAPE); });
    Open();
    EXPECT_TRUE(fs::exists(named)) << named;
    EXPECT_FALSE(fs::exists(p.dir() / "active01.txt"));
    kv::SetInstalledProgramDirectory("");
    fs::permissions(p.dir(), fs::perms::owner_all);
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(ActivityDialog, EscapeAndTheCancelButtonEndItWithZero) {
    for (bool button : {false, true}) {
        s.Then([&, button] {
            if (button)
                s.Click(GetDlgItem(Dlg(), IDOK), 5, 5);
            else
                s.Key(VK_ESCAPE);
        });
        // Calls DialogBox directly because Open drops the result. The button labelled Cancel in
        // this dialog carries the id IDOK, yet it must give 0 just as Escape does.
        EXPECT_EQ(DialogBox(hInst, "KeyboardSense", p.main(), KEYBOARDDLGPROC), 0) << (button ? "Cancel" : "Escape");
        EXPECT_EQ(GetActiveWindow(), p.main());
    }
}

TEST(ActivityDialogModal, ThePlayerStandsStillWhileItIsOpen) {
    kvtest::Program p("[Kestravoln]\nanimate=1\nstart=0\nsound=0\n", 10, 0, 0);
    // Waits until the player is in its sequence with more than 5 left on the countdown, so there
    // is still something to count down after the dialog.
    ASSERT_TRUE(p.RunUntil([] { return player.seqPos == 1 && player.countdown > 5; }, 30000));
    // Steps come 1000 ms apart here, so the empty step below serves only to let another second
    // pass.
    kvtest::ModalScript s(p.desk(), 1000);
    const int16_t countdown = player.countdown;
    s.Then([&] { EXPECT_EQ(modalOpen, 1); });
    s.Then([&] {});
    s.Then([&] {
        EXPECT_EQ(player.countdown, countdown) << "three seconds later";
        s.Key(VK_ESCAPE);
    });
    SendMessage(p.main(), WM_COMMAND, IDM_ACTIVITY, 0);
    EXPECT_EQ(modalOpen, 0);
    // Just over two seconds, enough for a countdown in seconds to drop once the dialog no longer
    // holds it.
    p.Run(2100);
    EXPECT_LT(player.countdown, countdown) << "the player goes on after the dialog";
}

}  // namespace
