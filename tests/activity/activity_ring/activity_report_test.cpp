// The activity report's text, its order newest first, and a failed save that
// leaves the old report.
#include <sys/resource.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ring_fixture.h"
#include "support/temp_dir.h"

namespace {

const char* const kHeader =
    "\t\tKestravoln Keyboard Activity Report\n"
    "\t\t-----------------------------------\n\n";
const char* const kColumns =
    "Raw Data:\n\n"
    "Minute No.:  Keystrokes:\n"
    "-----------  -----------\n";

class Report : public Ring {
protected:
    void SetUp() override {
        Ring::SetUp();
        path = folder_.Path("active01.txt");
    }

    // A file that cannot be opened reads as an empty string, so a missing report shows up as a
    // mismatch.
    static std::string ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The final newline adds no empty element: 11 lines of header and statistics, 4 of column
    // heads and 600 of data make 615.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Stats(long total, long average, long minimum, long maximum) {
        std::ostringstream s;
        s << kHeader << "Total keystrokes: " << total << "\n\nAverage: " << average
          << "\n\nMinimum keystrokes in a 1 minute period: " << minimum
          << "\n\nMaximum keystrokes in a 1 minute period: " << maximum << "\n\n"
          << kColumns;
        return s.str();
    }
    // The data lines for counters given newest first; the rest are 0.
    static std::string Data(const std::vector<int>& newestFirst) {
        std::string text;
        for (int minute = 0; minute < 600; ++minute)
            text += std::to_string(minute) + "\t\t" +
                    std::to_string(minute < static_cast<int>(newestFirst.size()) ? newestFirst[minute] : 0) + "\n";
        return text;
    }

    // Must be declared before dir_, which is initialized from it.
    TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.path();
    std::string path;
};

TEST_F(Report, RightAfterStartUp) {
    ResetActivityRing();
    // Slot 1 is now the newest and holds 0, slot 0 holds the 2 from start-up, so the data begins
    // 0, 2.
    activityRing.currentMinute = 1;
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    const std::string text = ReadBytes(path);
    EXPECT_EQ(Lines(text).size(), 615u);
    EXPECT_EQ(text, Stats(2, 2, 2, 2) + Data({0, 2}));

    // An index of 0 cannot divide the total, and the average is then the total itself.
    activityRing.currentMinute = 0;
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    EXPECT_EQ(ReadBytes(path), Stats(2, 2, 2, 2) + Data({2})) << "saving again replaces the report";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(Report, WalksTheRingNewestFirst) {
    // The walk goes through slots 3, 2, 1, 0 and wraps to 599. The six counters add up to 82, and
    // the average divides by currentMinute, not by 600: 82 / 3 gives 27.
    activityRing.currentMinute = 3;
    activityRing.minuteCounts[0] = 10;
    activityRing.minuteCounts[1] = 20;
    activityRing.minuteCounts[2] = 30;
    activityRing.minuteCounts[3] = 5;
    activityRing.minuteCounts[599] = 8;
    activityRing.minuteCounts[4] = 9;
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    std::vector<int> expected = {5, 30, 20, 10, 8};
    expected.resize(600, 0);
    expected[599] = 9;  // the oldest minute is slot currentMinute + 1
    EXPECT_EQ(ReadBytes(path), Stats(82, 27, 5, 30) + Data(expected));
}

TEST_F(Report, LargeTotalsAndAnEmptyRingPrintInFull) {
    Fill(100);
    // 600 slots of 100 make 60000, more than one 16-bit counter holds; dividing by an index of 1
    // keeps the average just as large.
    activityRing.currentMinute = 1;
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    std::vector<std::string> lines = Lines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 615u);
    EXPECT_EQ(lines[3], "Total keystrokes: 60000");
    EXPECT_EQ(lines[5], "Average: 60000");

    Fill(0);
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    lines = Lines(ReadBytes(path));
    EXPECT_EQ(lines[7], "Minimum keystrokes in a 1 minute period: 30000");
    EXPECT_EQ(lines[9], "Maximum keystrokes in a 1 minute period: 0");
}

TEST_F(Report, AFailedSaveLeavesTheOldReport) {
    ResetActivityRing();
    ASSERT_TRUE(WriteActivityReport(path.c_str()));
    const std::string old = ReadBytes(path);
    // Makes a new report differ from the old one, so that an overwrite of path would show.
    activityRing.minuteCounts[0] = 50;

    EXPECT_FALSE(WriteActivityReport((dir_ / "missing" / "active01.txt").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));

    const std::string folder = (dir_ / "folder").string();
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/inside") << "kept";
    EXPECT_FALSE(WriteActivityReport(folder.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadBytes(folder + "/inside"), "kept");
    EXPECT_EQ(ReadBytes(path), old);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST_F(Report, AWriteThatFailsPartWayLeavesTheOldReport) {
    std::ofstream(path) << "old report";
    // Files may not grow past 1000 bytes: the report's later lines fail.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing past the limit raises SIGXFSZ, which by default ends the process; when it is
    // ignored, the write fails with EFBIG instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, because an unprivileged process cannot raise a lowered hard limit
    // again. The data lines of an all-zero ring alone take 4090 bytes.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = WriteActivityReport(path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling belong to the whole process, so both are restored before any check
    // can fail or print.
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadBytes(path), "old report");
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

}  // namespace
