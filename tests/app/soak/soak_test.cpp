// Thirty days of use in virtual time: breaks, Snooze, Cancel, minimizes,
// every player command, every dialog, a steady stream of desktop input, the
// activity ring wrapping and the tick count wrapping. Nothing may grow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "activity/activity_ring.h"
#include "app/commands.h"
#include "common/main_handles.h"
#include "exercises/player.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/modules.h"
#include "platform/user/window.h"
#include "schedule/schedule.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's quarantine holds freed memory
#else
constexpr bool kSanitized = false;
#endif

struct Footprint {
    gdi::LiveCounts gdi;
    int windows = 0;
    int instances = 0;
    long rssKb = 0;
    int fds = 0;
};

Footprint Measure() {
    Footprint f;
    f.gdi = gdi::LiveObjects();
    f.windows = user::Windows().Live();
    f.instances = kv::LiveInstances();
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    f.rssKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) (void)e, ++f.fds;
    return f;
}

void Print(const char* when, const Footprint& f) {
    std::printf("%s: dcs %d pens %d brushes %d fonts %d bitmaps %d, windows %d, instances %d, rss %ld kB, fds %d\n",
                when, f.gdi.dcs, f.gdi.pens, f.gdi.brushes, f.gdi.fonts, f.gdi.bitmaps, f.windows, f.instances,
                f.rssKb, f.fds);
}

constexpr uint32_t kHourMs = 60 * 60 * 1000;
int ringWraps = 0;

// Key releases and left, middle and right clicks spread over the next hour.
void DesktopInput(kvtest::Program& p, int events) {
    const uint64_t now = p.desk().NowMs();
    for (int i = 0; i < events; ++i) {
        const uint64_t at = now + static_cast<uint64_t>(i) * kHourMs / static_cast<uint64_t>(events);
        for (bool up : {false, true}) {
            if (i % 4 == 3)
                p.desk().InjectGlobalButton(1 + i % 3, up, at + (up ? 40 : 0));
            else
                p.desk().InjectGlobalKey('A' + static_cast<UINT>(i % 26), up, at + (up ? 40 : 0));
        }
    }
}

// A dialog runs its own loop; a key queued first ends it: Escape cancels,
// Enter takes the default button (Settings' OK writes the settings file).
void OpenAndClose(kvtest::Program& p, WPARAM command, UINT key = VK_ESCAPE) {
    backend::Event e{};
    e.kind = backend::Event::Kind::KeyDown;
    e.vk = key;
    p.desk().Inject(e, p.desk().NowMs() + 300);
    e.kind = backend::Event::Kind::KeyUp;
    p.desk().Inject(e, p.desk().NowMs() + 350);
    SendMessage(p.main(), WM_COMMAND, command, 0);
    EXPECT_EQ(modalOpen, 0) << "dialog " << command << " ended";
}

void Command(kvtest::Program& p, WPARAM id) {
    SendMessage(p.main(), WM_COMMAND, id, 0);
    p.Run(700);
}

// One day: the scheduled breaks come every six hours; in between, the user
// does something different each hour.
void Day(kvtest::Program& p, int day) {
    for (int hour = 0; hour < 24; ++hour) {
        DesktopInput(p, 120);
        const int what = (day + hour) % 8;
        if (what == 0) {
            SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
            p.Focus();
            for (WPARAM id = IDM_TOSTART; id <= IDM_TOEND; ++id) Command(p, id);
            Command(p, IDM_PAUSE);  // resumes
            p.Key(VK_ESCAPE);
        } else if (what == 1) {
            SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
            Command(p, IDM_SNOOZE);
        } else if (what == 2) {
            SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
            p.Run(5 * 1000);
            SendMessage(p.main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (what == 3) {
            for (WPARAM id : {IDM_ABOUT, IDM_ERGONOMICS, IDM_ACTIVITY, IDM_SETTINGS}) OpenAndClose(p, id);
            OpenAndClose(p, IDM_SETTINGS, VK_RETURN);
        } else if (what == 4) {
            Command(p, IDM_ICONTEXT_COUNTDOWN);
            Command(p, IDM_ICONTEXT_STATIC);
            Command(p, IDM_RESET);
        } else if (what == 5) {
            WriteActivityReport((p.dir() / "active01.txt").c_str());
        }
        const int16_t before = activityRing.currentMinute;
        p.Run(kHourMs);
        if (activityRing.currentMinute < before) ++ringWraps;  // an hour is less than the ring's 600 minutes
    }
}

TEST(Soak, ThirtyDaysLeaveEveryCountWhereTheFirstDayLeftIt) {
    // Short breaks every six hours and a fixed caption keep the painting and
// the caption updates, the costly part, small.
    kvtest::Program p("[Kestravoln]\neHour=6\nIconText=114\nanimate=1\nsound=1\nSeqList0=100,110,111\n", 8, 0, 0);
    // The tick count wraps about an hour into the first day.
    p.desk().SetTickMs(0xFFFFFFFFull - kHourMs);
    p.desk().SetTimeOfDay(8, 0, 0);
    const int16_t startMinute = activityRing.currentMinute;

    Day(p, 0);
    const Footprint first = Measure();
    Print("after day 1", first);
    for (int day = 1; day < 30; ++day) {
        const uint64_t before = p.desk().NowMs();
        Day(p, day);
        EXPECT_GE(p.desk().NowMs() - before, 24ull * kHourMs);
    }
    const Footprint last = Measure();
    Print("after day 30", last);
    std::printf("virtual days 30, tick now %llu, ring minute %d (started at %d), ring wraps %d, "
                "beeps %d\n",
                static_cast<unsigned long long>(p.desk().NowMs()), activityRing.currentMinute, startMinute,
                ringWraps, p.desk().beeps);
    EXPECT_GE(ringWraps, 60) << "the ring wrapped many times";

    EXPECT_GT(p.desk().NowMs(), 0x100000000ull) << "the tick count wrapped";
    EXPECT_GT(ActivityTotal(), 0) << "the desktop input was counted";
    EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u);
    EXPECT_EQ(last.gdi.dcs, first.gdi.dcs);
    EXPECT_EQ(last.gdi.pens, first.gdi.pens);
    EXPECT_EQ(last.gdi.brushes, first.gdi.brushes);
    EXPECT_EQ(last.gdi.fonts, first.gdi.fonts);
    EXPECT_EQ(last.gdi.bitmaps, first.gdi.bitmaps);
    EXPECT_EQ(last.windows, first.windows);
    EXPECT_EQ(last.instances, first.instances);
    EXPECT_EQ(last.fds, first.fds);
    if (!kSanitized) {
        EXPECT_LE(last.rssKb, first.rssKb + 512) << "resident memory grew";
    }
    std::ifstream report(p.dir() / "active01.txt");
    int lines = 0;
    for (std::string line; std::getline(report, line);) ++lines;
    EXPECT_EQ(lines, 615);
}

}  // namespace
