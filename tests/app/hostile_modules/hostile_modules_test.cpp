// Damaged and hostile exercise modules: each break plays to its end without a
// crash, a hang or a leak.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exercises/player.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/modules.h"
#include "support/program.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // this returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;  // puts something at the path of neck.dll
    bool fallsBack;  // the module cannot be loaded: relax.dll plays in its place
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* fixture : {"zeroframes", "thousand", "loopout", "badpictures"}) {
        const fs::path built = fs::path(KV_FIXTURE_DIR) / (std::string(fixture) + ".dll");
        // The functions run after Cases has returned, so they capture by value; a reference to
        // built would dangle.
        cases.push_back({fixture, [built](const fs::path& at) { fs::create_symlink(built, at); }, false});
    }
    const std::string neck = Bytes(fs::path(KV_APP_DIR) / "neck.dll");
    // The cuts range from an empty file to one that lacks just its last byte, and each must be
    // refused.
    for (size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{16}, neck.size() / 3, neck.size() / 2, neck.size() - 1})
        cases.push_back({"truncated to " + std::to_string(size),
                         [neck, size](const fs::path& at) { WriteBytes(at, neck.substr(0, size)); }, true});
    cases.push_back({"garbage", [](const fs::path& at) {
                         // The fixed seed gives the same bytes on every run, so a failure can be
                         // repeated.
                         std::mt19937 rng(7);
                         std::string bytes(4096, '\0');
                         for (char& c : bytes) c = static_cast<char>(rng());
                         WriteBytes(at, bytes);
                     }, true});
    cases.push_back({"a true header over garbage", [neck](const fs::path& at) {
                         // The first 32 bytes are genuine, so a check of the file's opening bytes
                         // alone would let this through.
                         std::string bytes = neck.substr(0, 32) + std::string(neck.size(), '\xff');
                         WriteBytes(at, bytes);
                     }, true});
    cases.push_back({"a directory", [](const fs::path& at) { fs::create_directory(at); }, true});
    // Opening a FIFO for reading normally waits for a writer, and none ever comes, so a loader
    // that simply opened it would hang.
    cases.push_back({"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true});
    cases.push_back({"a dangling link", [](const fs::path& at) { fs::create_symlink(at.string() + ".gone", at); }, true});
    cases.push_back({"a link to itself", [](const fs::path& at) { fs::create_symlink(at, at); }, true});
    return cases;
}

bool SameCounts(const gdi::LiveCounts& a, const gdi::LiveCounts& b) {
    return a.dcs == b.dcs && a.pens == b.pens && a.brushes == b.brushes && a.fonts == b.fonts && a.bitmaps == b.bitmaps;
}

TEST(HostileModules, EachPlaysABreakToItsEndWithoutACrashAHangOrALeak) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        kvtest::Program p("[Kestravoln]\nanimate=1\nstart=0\nsound=0\nSeqList0=100,104,111\n", 10, 0, 0);
        // The name must be free first: creating a link, a directory or a FIFO fails on an existing
        // path.
        fs::remove(p.dir() / "neck.dll");
        c.make(p.dir() / "neck.dll");
        // Taken once the program is up, so its own lasting objects are in both counts and only the
        // break can make a difference.
        const gdi::LiveCounts before = gdi::LiveObjects();
        std::set<std::string> modules;
        const int beeps = p.desk().beeps;
        const bool ended = p.RunUntil(
            [&] {
                // The condition doubles as a recorder: it notes the module each time it is
                // evaluated, and the set drops the repeats.
                modules.insert(p.LoadedModule());
                return IsIconic(p.main()) != 0;
            },
            4 * 60 * 60 * 1000);
        EXPECT_TRUE(ended) << "the break ends by itself";
        // A module's own data may not drive the countdown below zero.
        EXPECT_GE(player.countdown, 0);
        EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u) << p.Title();
        EXPECT_TRUE(modules.count("end.dll")) << "the sequence went on past the module";
        if (c.fallsBack) {
            EXPECT_TRUE(modules.count("relax.dll")) << "relax.dll plays in its place";
            EXPECT_GT(p.desk().beeps, beeps) << "with the default beep";
        } else {
            EXPECT_TRUE(modules.count("neck.dll"));
        }
        EXPECT_TRUE(SameCounts(gdi::LiveObjects(), before)) << "drawing its frames leaked an object";
        EXPECT_LE(kv::LiveInstances(), 2) << "the program and at most the module loaded now";
        // A second break of the same module still plays.
        SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(p.RunUntil([&] { return IsIconic(p.main()) != 0; }, 4 * 60 * 60 * 1000));
    }
}

}  // namespace
