// Settings files of wrong and extreme values: the program starts with a sound
// schedule and a working player.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "schedule/schedule.h"
#include "support/program.h"
#include "support/time_of_day.h"

namespace {

const char* const kIntKeys[] = {"eHour", "eMin", "eSec", "animate", "normautostart", "sound", "IconText", "start", "time", "new"};

// The last unit may be cut short: "104," to a length of 10 gives "104,104,10", so a list can end
// inside a number. The unit must not be empty, or the loop would never finish for a length above
// 0.
std::string Repeat(const std::string& unit, size_t length) {
    std::string s;
    while (s.size() < length) s += unit;
    return s.substr(0, length);
}

// Every key of the program with a value of the given length.
std::string AllKeysOfLength(size_t n) {
    std::string ini = "[Kestravoln]\n";
    for (const char* key : kIntKeys) ini += std::string(key) + "=" + Repeat("9", n) + "\n";
    ini += "TimeList=" + Repeat("08:30:00,", n) + "\n";
    for (int i = 0; i < 24; ++i) ini += "SeqList" + std::to_string(i) + "=" + Repeat("104,", n) + "\n";
    for (const ModuleEntry& module : ModuleTable) ini += std::string(module.fileName) + "=" + Repeat("15,", n) + "\n";
    return ini;
}

std::string Garbage(size_t size, unsigned seed) {
    // Seeded by the caller, so each case has the same bytes on every run.
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

std::vector<std::pair<std::string, std::string>> Cases() {
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t n : {0, 1, 2, 8, 9, 10, 11, 19, 20, 51, 52, 99, 100, 249, 250, 251, 254, 255, 256, 1000, 70000})
        cases.emplace_back("every key " + std::to_string(n) + " long", AllKeysOfLength(n));
    cases.emplace_back("huge and negative numbers",
                       "[Kestravoln]\neHour=99999999999999999999\neMin=-2147483649\neSec=-32768\nanimate=-1\n"
                       "sound=65537\nIconText=4294967411\nstart=-1\ntime=-160\nnew=-1\nnormautostart=4294967297\n"
                       "neck.dll=-32768,-1,32767,99999,-99999\n");
    cases.emplace_back("negative interval", "[Kestravoln]\neHour=65533\neMin=65477\neSec=65535\nstart=0\n");
    cases.emplace_back("minus signs", "[Kestravoln]\neHour=-3\neMin=-59\neSec=-1\nstart=0\n");
    cases.emplace_back("hours of a year", "[Kestravoln]\neHour=8760\neMin=32767\neSec=32767\nstart=0\n");
    {
        std::string list;
        for (int i = 0; i < 1000; ++i) list.append(i ? "," : "").append(std::to_string(10 + i % 14)).append(":").append(std::to_string(10 + i % 50)).append(":00");
        cases.emplace_back("1000 times", "[Kestravoln]\ntime=160\nstart=0\nTimeList=" + list + "\n");
    }
    {
        std::string seq;
        for (int i = 0; i < 100; ++i) seq.append(i ? "," : "").append(std::to_string(100 + i % 12));
        cases.emplace_back("a sequence of 100 ids", "[Kestravoln]\nstart=0\nSeqList0=" + seq + "\n");
    }
    cases.emplace_back("ids outside 100 to 111",
                       "[Kestravoln]\nstart=0\nSeqList0=-32768,-1,0,99,112,32767,65636,100000\n");
    cases.emplace_back("a sequence of nothing", "[Kestravoln]\nstart=0\nSeqList0=,,,\n");
    cases.emplace_back("times that are no times",
                       "[Kestravoln]\ntime=160\nstart=0\nTimeList=ab,99:99:99,-1:-1:-1,7,::,24:00:00,12:00:00pm\n");
    cases.emplace_back("an empty time list", "[Kestravoln]\ntime=160\nstart=0\nTimeList=\n");
    cases.emplace_back("a time list of commas", "[Kestravoln]\ntime=160\nstart=0\nTimeList=,,,,\n");
    cases.emplace_back("binary garbage", Garbage(4096, 1));
    cases.emplace_back("the section over binary garbage", "[Kestravoln]\n" + Garbage(4096, 2));
    cases.emplace_back("NULs inside values", std::string("[Kestravoln]\ntime=16\0" "0\nTimeList=10:\0" "00:00\nstart=0\n", 47));
    cases.emplace_back("no trailing newline", "[Kestravoln]\ntime=160\nstart=0\nTimeList=12:00:00");
    cases.emplace_back("CR-LF", "[Kestravoln]\r\ntime=160\r\nstart=0\r\nTimeList=12:00:00,13:00:00\r\nSeqList1=100,104,111\r\n");
    cases.emplace_back("CR alone", "[Kestravoln]\rtime=160\rstart=0\rTimeList=12:00:00\r");
    cases.emplace_back("the section twice",
                       "[Kestravoln]\ntime=160\nTimeList=12:00:00\n[Other]\nx=1\n[kestravoln]\ntime=162\nstart=0\n"
                       "TimeList=zz\n[KESTRAVOLN]\nTimeList=\n");
    cases.emplace_back("a key without a section", "time=160\nstart=0\n[\n=\n[Kestravoln\nTimeList\n");
    {
        std::string big = "[Kestravoln]\n";
        const std::string line = "filler=" + std::string(100, 'x') + "\n";
        while (big.size() < 10 * 1024 * 1024) big += line;
        big += "time=160\nstart=0\nTimeList=12:00:00\n";
        cases.emplace_back("a 10 MB file", big);
    }
    return cases;
}

// Reads the digits at fixed places, so nextBreakText must already have the form 08:30:00;
// ExpectSoundSchedule checks that first.
int SecondsUntilBreak() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int at = ((nextBreakText[0] - '0') * 10 + nextBreakText[1] - '0') * 3600 +
                   ((nextBreakText[3] - '0') * 10 + nextBreakText[4] - '0') * 60 + (nextBreakText[6] - '0') * 10 +
                   nextBreakText[7] - '0';
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again. The result lies between 0 and 86399: a break that was due 2 seconds ago gives
    // 86398, which is why the caller treats values above 86400 - 45 as just past.
    return ((at - (now.wHour * 3600 + now.wMinute * 60 + now.wSecond)) % 86400 + 86400) % 86400;
}

void ExpectSoundSchedule(const kvtest::Program& p, const char* when) {
    EXPECT_TRUE(IsTimeOfDay(nextBreakText)) << when << ": next break \"" << nextBreakText << "\"";
    EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u) << when << ": caption \"" << p.Title() << "\"";
}

TEST(HostileSettings, EachStartsWithASoundScheduleAndAWorkingPlayer) {
    for (const auto& [name, ini] : Cases()) {
        SCOPED_TRACE(name);
        kvtest::Program p(ini, 10, 0, 0);
        ASSERT_TRUE(IsWindow(p.main()));
        // The window may start hidden, minimized or shown; a break always
        // shows it, as at break time.
        SendMessage(p.main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ExpectSoundSchedule(p, "at start");
        SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
        p.Focus();
        p.Run(100);
        // Pairs the module with the frame, because the same frame number in two modules is two
        // different pictures.
        std::set<std::pair<std::string, int>> shown;
        for (int i = 0; i < 8; ++i) {
            shown.insert({p.LoadedModule(), player.frame});
            p.Key(VK_RIGHT);
            // Gives the player time to act on the key before the next pair is noted. Eight steps
            // need to show only three different pairs, as short sequences may repeat themselves.
            p.Run(1500);
        }
        EXPECT_GE(shown.size(), 3u) << "the player steps through frames";
        p.Key(VK_ESCAPE);
        p.Run(100);
        // An interval of no time makes the next break due at once, which
        // restores the window again.
        EXPECT_TRUE(IsIconic(p.main()) || SecondsUntilBreak() <= 0 || SecondsUntilBreak() > 86400 - 45)
            << "the break is cancelled; next " << nextBreakText;
        ExpectSoundSchedule(p, "after the Cancel");
        SendMessage(p.main(), WM_COMMAND, IDM_SNOOZE, 0);
        // Runs just over a minute, so the schedule is checked after the clock has moved on and not
        // only right after the command.
        p.Run(61 * 1000);
        ExpectSoundSchedule(p, "after a snooze");
    }
}

// Countdowns of no time, negative or huge: a break with automatic advance
// still ends by itself.
TEST(HostileSettings, AnyStoredCountdownLetsTheBreakEnd) {
    for (const char* value : {"0", "-1", "-32768", "65535"}) {
        SCOPED_TRACE(value);
        std::string ini = "[Kestravoln]\nanimate=1\nstart=0\nsound=0\nSeqList0=100,101,104,111\n";
        for (const ModuleEntry& module : ModuleTable) ini += std::string(module.fileName) + "=" + Repeat(std::string(value) + ",", 30 * (std::strlen(value) + 1)) + "\n";
        kvtest::Program p(ini, 10, 0, 0);
        EXPECT_TRUE(p.RunUntil([&] { return IsIconic(p.main()) != 0; }, 4 * 60 * 60 * 1000));
        ExpectSoundSchedule(p, "after the break");
    }
}

// A hand-edited start value other than 0 or 1 starts minimized, as the
// default does, so that the first break still shows the window.
TEST(HostileSettings, AnUnknownStartValueStartsMinimized) {
    for (const char* value : {"2", "3", "256"}) {
        SCOPED_TRACE(value);
        kvtest::Program p(std::string("[Kestravoln]\neHour=0\neMin=10\nAwayMinutes=0\nstart=") + value + "\n", 10, 0, 0);
        EXPECT_TRUE(IsIconic(p.main()));
        EXPECT_EQ(p.Title().rfind("Next Break: ", 0), 0u);
        EXPECT_TRUE(p.RunUntil([&] { return IsIconic(p.main()) == 0; }, 11 * 60 * 1000)) << "the break shows";
        EXPECT_TRUE(IsWindowVisible(p.main()));
    }
}

}  // namespace
