// Loading and writing the settings file: defaults, stored values as sixteen
// bits, odd intervals, one open a load.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/file_beside_program.h"
#include "exercises/modules.h"
#include "platform/platform.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "support/file_events.h"
#include "support/temp_dir.h"

namespace {

class Settings : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        lstrcpy(iniPath, (dir_ / "kestravo.ini").c_str());
        std::copy(std::begin(ModuleTable), std::end(ModuleTable), std::begin(savedTable_));
        char path[kPathRoom];
        FileBesideProgram(path, "kestravo.exe");
        self = path;
    }
    void TearDown() override {
        std::copy(std::begin(savedTable_), std::end(savedTable_), std::begin(ModuleTable));
        TempDir::TearDown();
    }

    void Put(const char* key, const std::string& value) {
        WritePrivateProfileString(kSettingsSection, key, value.c_str(), iniPath);
    }
    std::string Get(const char* key) {
        char text[512];
        GetPrivateProfileString(kSettingsSection, key, "<none>", text, sizeof text, iniPath);
        return text;
    }
    // Gives nullopt for a missing entry and an empty string for an empty one, a difference the
    // autostart cases rely on. The buffer is large enough for the 5000-character line used below.
    static std::optional<std::string> Run() {
        char text[8192];
        GetProfileString("windows", "run", "<none>", text, sizeof text);
        if (std::strcmp(text, "<none>") == 0) return std::nullopt;
        return std::string(text);
    }
    std::string self;
    ModuleEntry savedTable_[kModuleCount];
};

TEST_F(Settings, FirstLoadTakesDefaultsAndWritesOnlyTheFirstRunMarker) {
    // 7 is the default of none of these, so each check passes only if LoadSettings really set the
    // value.
    eHour = eMin = eSec = animate = normautostart = sound = IconText = start = scheduleMode = 7;
    breakCount = 0;
    LoadSettings();
    EXPECT_EQ(eHour, 2);
    EXPECT_EQ(eMin, 0);
    EXPECT_EQ(eSec, 0);
    EXPECT_EQ(animate, 0);
    EXPECT_EQ(normautostart, 0);
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(IconText, 115);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(scheduleMode, MODE_COUNTDOWN_NOW);
    ASSERT_EQ(breakCount, 4);
    // The defaults are kept in this unsorted order; sorting is left to the dialog.
    const char* times[] = {"08:30:00", "16:30:00", "10:30:00", "14:30:00"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(breakList[i].timeText, times[i]);
        ASSERT_EQ(breakList[i].seqCount, 3);
        EXPECT_EQ(breakList[i].seq[0], 100);
        EXPECT_EQ(breakList[i].seq[1], 102);
        EXPECT_EQ(breakList[i].seq[2], 111);
    }
    EXPECT_EQ(ReadBytes(iniPath), "[Kestravoln]\nnew=0\nversion=1.1\n");
    EXPECT_EQ(Run(), std::nullopt) << "autostart 0 without an entry leaves the system profile alone";

    struct stat before, after;
    ASSERT_EQ(::stat(iniPath, &before), 0);
    LoadSettings();
    ASSERT_EQ(::stat(iniPath, &after), 0);
    // Replacing a file by renaming a new one over it gives a new inode, so an equal number shows
    // more than equal contents would.
    EXPECT_EQ(before.st_ino, after.st_ino) << "a second load must not rewrite the file";
    EXPECT_EQ(ReadBytes(iniPath), "[Kestravoln]\nnew=0\nversion=1.1\n");
}

// Values are cut to 16 bits with a sign, so 65535 reads as -1, and reading stops at the first
// character that is no digit, so "1 with text" is 1.
TEST_F(Settings, StoredValuesReplaceTheDefaultsAsSixteenBitValues) {
    Put("eHour", "65535");
    Put("eMin", "45");
    Put("eSec", "30");
    Put("sound", "0");
    Put("IconText", "114");
    Put("start", "0");
    Put("time", "160");
    Put("animate", "1 with text");
    Put("new", "0");
    LoadSettings();
    EXPECT_EQ(eHour, -1);
    EXPECT_EQ(eMin, 45);
    EXPECT_EQ(eSec, 30);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(IconText, 114);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(scheduleMode, MODE_SPECIFIC_TIMES);
    EXPECT_EQ(animate, 1);
    EXPECT_EQ(Get("version"), "<none>") << "a file past its first run gets no version";
}

// Such an interval restarts the countdown at once and never gives a break.
TEST_F(Settings, AnIntervalOfNothingOrWholeDaysReadsAsTheDefault) {
    // The interval is judged by its total. 24 hours and 1440 minutes are both one whole day, and
    // 65536 becomes 0 in 16 bits, so each falls back to 2:00:00 with all three parts replaced.
    // Thirty seconds is short but valid and stays.
    struct Case {
        const char *hour, *minute, *second;
        int16_t wantHour, wantMinute, wantSecond;
    } cases[] = {
        {"0", "0", "0", 2, 0, 0},   {"24", "0", "0", 2, 0, 0},  {"0", "1440", "0", 2, 0, 0},
        {"65536", "0", "0", 2, 0, 0}, {"0", "0", "30", 0, 0, 30}, {"0", "1", "0", 0, 1, 0},
    };
    Put("new", "0");
    for (const Case& c : cases) {
        Put("eHour", c.hour);
        Put("eMin", c.minute);
        Put("eSec", c.second);
        LoadSettings();
        EXPECT_EQ(eHour, c.wantHour) << c.hour << ":" << c.minute << ":" << c.second;
        EXPECT_EQ(eMin, c.wantMinute);
        EXPECT_EQ(eSec, c.wantSecond);
    }
}

// Start-up reads a score of keys: the file is opened once, however large.
TEST_F(Settings, ALoadOpensTheFileOnce) {
    WriteBytes(Path("new.ini"), "[Kestravoln]\nnew=0\nTimeList=08:00:00,09:00:00,10:00:00\n");
    std::filesystem::rename(Path("new.ini"), iniPath);
    // Written a while ago, as a settings file is at start-up.
    std::filesystem::last_write_time(iniPath, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
    // Created only after the file is in place, so the count covers LoadSettings alone.
    kvtest::FileEvents events(dir_);
    LoadSettings();
    EXPECT_EQ(breakCount, 3);
    EXPECT_EQ(events.Take("kestravo.ini").opens, 1);
}

TEST_F(Settings, LoadRunsTheAutostartUpdate) {
    Put("normautostart", "1");
    LoadSettings();
    EXPECT_EQ(Run(), self);
}

TEST_F(Settings, AutostartAddsRemovesOrLeavesTheOwnEntry) {
    // Entries are compared with their case, so the same path in capitals counts as another
    // program: it is neither removed nor taken for the own entry.
    std::string upper = self;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string others;
    for (int i = 0; i < 40; ++i) others += "/opt/app" + std::to_string(i) + ".exe ";
    others.pop_back();
    // Forty paths make a line longer than 254 characters, so a short read buffer would cut it and
    // lose entries.
    ASSERT_GT(others.size(), 254u);
    std::string othersJoined = others;
    std::replace(othersJoined.begin(), othersJoined.end(), ' ', ',');

    // Option 1 appends the own path after a comma unless it is listed, 0 removes it, and 2 changes
    // nothing. Spaces and commas both separate entries. A removal joins the rest with single
    // commas, but a line without the own path keeps its text exactly, spaces included.
    const struct {
        int16_t option;
        std::optional<std::string> before;
        std::string after;
    } cases[] = {
        {1, std::nullopt, self},
        {1, "", self},
        {1, "A.EXE B.EXE", "A.EXE B.EXE," + self},
        {1, "A.EXE,", "A.EXE," + self},
        {1, self + " A.EXE", self + " A.EXE"},
        {0, self + " A.EXE B.EXE", "A.EXE,B.EXE"},
        {0, self, ""},
        {0, ",  A.EXE,," + self + ",B.EXE,", "A.EXE,B.EXE"},
        {0, "A.EXE", "A.EXE"},
        {0, "/elsewhere/kestravo.exe A.EXE", "/elsewhere/kestravo.exe A.EXE"},
        {2, "A.EXE", "A.EXE"},
        {2, self, self},
        {1, upper, upper + "," + self},
        {0, upper, upper},
        {1, others, others + "," + self},
        {0, others + " " + self, othersJoined},
    };
    for (const auto& c : cases) {
        if (c.before) WriteProfileString("windows", "run", c.before->c_str());
        normautostart = c.option;
        UpdateAutostart();
        EXPECT_EQ(Run().value_or("<none>"), c.after) << "option " << c.option << ", before " << c.before.value_or("<none>");
        // A null key deletes the whole section, so the next case starts without a run entry, as
        // its nullopt expects.
        WriteProfileString("windows", nullptr, nullptr);
    }
}

// Writing back a line that was read only in part would destroy the entries beyond the cut, so the
// update gives up and the own path is not added.
TEST_F(Settings, AutostartLeavesALineTooLongToReadWhole) {
    const std::string line(5000, 'x');
    WriteProfileString("windows", "run", line.c_str());
    normautostart = 1;
    UpdateAutostart();
    EXPECT_EQ(Run(), line);
}

TEST_F(Settings, TimeListAndSequencesKeepTheirLimits) {
    std::string times;
    for (int i = 0; i < 25; ++i) times.append(i ? "," : "").append(i < 10 ? "0" : "").append(std::to_string(i)).append(":00:00");
    Put("TimeList", times);
    Put("SeqList3", "100,101,102,103,104,105,106,107,108,109,110,111,101");
    Put("SeqList4", " 101,-5,x,,");
    LoadTimeList();
    ASSERT_EQ(breakCount, 24);
    EXPECT_STREQ(breakList[23].timeText, "23:00:00");
    EXPECT_EQ(breakList[3].seqCount, 12);
    EXPECT_EQ(breakList[3].seq[11], 111);
    ASSERT_EQ(breakList[4].seqCount, 3);
    EXPECT_EQ(breakList[4].seq[0], 101);
    EXPECT_EQ(breakList[4].seq[1], -5);
    EXPECT_EQ(breakList[4].seq[2], 0);
    EXPECT_EQ(breakList[5].seqCount, 3) << "entries without a key take the default sequence";

    Put("TimeList", "12:00:00");
    LoadTimeList();
    ASSERT_EQ(breakCount, 1);
    EXPECT_STREQ(breakList[0].timeText, "12:00:00");
    EXPECT_EQ(breakList[0].seqCount, 3);

    Put("TimeList", ",,08:30:00,,09:00:00,");
    LoadTimeList();
    ASSERT_EQ(breakCount, 2);
    EXPECT_STREQ(breakList[1].timeText, "09:00:00");

    Put("TimeList", "");
    LoadTimeList();
    EXPECT_EQ(breakCount, 0);
}

TEST_F(Settings, AnOverlongTimeIsCutAndKeepsItsSequencePairing) {
    // Filling the list with a letter leaves no stray zero bytes, so a time copied without its
    // terminator would show up in the comparison.
    std::memset(breakList, 'z', sizeof breakList);
    Put("TimeList", "08:30:00.250000000000,10:00:00");
    Put("SeqList1", "100,105,111");
    LoadTimeList();
    ASSERT_EQ(breakCount, 2);
    EXPECT_STREQ(breakList[0].timeText, "08:30:00") << "cut, then read as the time it begins with";
    EXPECT_STREQ(breakList[1].timeText, "10:00:00");
    EXPECT_EQ(breakList[1].seq[1], 105);
}

TEST_F(Settings, ModuleCountdownsReplaceOnlyTheStoredEntries) {
    ModuleEntry& circ = ModuleTable[10];
    ModuleEntry& legs = ModuleTable[9];
    ASSERT_STREQ(circ.fileName, "circ.dll");
    // No key is stored for this module, so 99 can only survive if the loader leaves its countdowns
    // alone.
    legs.countdowns[4] = 99;
    Put("circ.dll", "0,20,20");
    std::string longList;
    // The values run 1 to 9 and repeat. Index 29 gets 29 % 9 + 1 = 3, and the 31st value would
    // have been 4.
    for (int j = 0; j < 31; ++j) longList += std::to_string(j % 9 + 1) + ",";
    Put("back.dll", longList);
    LoadModuleCountdowns();
    EXPECT_EQ(circ.countdowns[0], 0);
    EXPECT_EQ(circ.countdowns[1], 20);
    EXPECT_EQ(circ.countdowns[2], 20);
    EXPECT_EQ(circ.countdowns[3], 20);
    EXPECT_EQ(circ.countdowns[5], 15);
    EXPECT_EQ(ModuleTable[8].countdowns[0], 1);
    EXPECT_EQ(ModuleTable[8].countdowns[29], 3) << "30 values taken, the 31st ignored";
    EXPECT_EQ(legs.countdowns[4], 99) << "a missing key keeps the values in memory";

    // The empty item is skipped without using up a position, so 300 lands at index 2 and index 3
    // keeps its earlier 20.
    Put("circ.dll", "5,-7,,300");
    LoadModuleCountdowns();
    EXPECT_EQ(circ.countdowns[0], 5);
    EXPECT_EQ(circ.countdowns[1], -7);
    EXPECT_EQ(circ.countdowns[2], 300);
    EXPECT_EQ(circ.countdowns[3], 20);
}

TEST_F(Settings, WritersStoreDecimalTexts) {
    breakCount = 2;
    breakList[0].seqCount = 3;
    breakList[0].seq[0] = 100;
    breakList[0].seq[1] = 105;
    breakList[0].seq[2] = 111;
    breakList[1].seqCount = 1;
    breakList[1].seq[0] = 101;
    // Entry 2 is filled in but lies beyond breakCount, so SaveSequences must not write a key for
    // it.
    breakList[2].seqCount = 3;
    SaveSequences();
    EXPECT_EQ(Get("SeqList0"), "100,105,111");
    EXPECT_EQ(Get("SeqList1"), "101");
    EXPECT_EQ(Get("SeqList2"), "<none>");

    WriteIntSetting("eHour", -3);
    WriteIntSetting("IconText", 114);
    EXPECT_EQ(Get("eHour"), "-3");
    EXPECT_EQ(Get("IconText"), "114");
}

}  // namespace
