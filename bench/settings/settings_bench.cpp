// The program's whole settings load, as at start-up and after each dialog's
// OK, on a settings file as a user's looks after a visit to the Settings
// dialog: every key, four break times, and two exercises' countdowns changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backend/headless/headless.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kTypicalFile =
    "[Kestravoln]\n"
    "new=0\n"
    "version=1.1\n"
    "eHour=1\n"
    "eMin=30\n"
    "eSec=0\n"
    "animate=1\n"
    "normautostart=0\n"
    "sound=1\n"
    "IconText=115\n"
    "start=1\n"
    "time=160\n"
    "TimeList=08:30:00,10:30:00,14:30:00,16:30:00\n"
    "SeqList0=100,102,104,111\n"
    "SeqList1=100,105,106,111\n"
    "SeqList2=100,107,108,109,111\n"
    "SeqList3=100,110,103,111\n"
    "neck.dll=5,20,20,20,20,20\n"
    "wrist.dll=5,10,10,10,10\n";

// A private home, so the autostart entry the load keeps up to date is written
// where nothing else looks.
class Home {
public:
    Home() {
        char pattern[] = "/tmp/kv-bench-settings-XXXXXX";
        if (::mkdtemp(pattern)) dir_ = pattern;
        ::setenv("HOME", dir_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        const std::string ini = dir_ + "/kestravo.ini";
        if (std::FILE* f = std::fopen(ini.c_str(), "w")) {
            std::fputs(kTypicalFile, f);
            std::fclose(f);
        }
        std::snprintf(iniPath, sizeof iniPath, "%s", ini.c_str());
    }
    ~Home() { std::filesystem::remove_all(dir_); }

private:
    std::string dir_;
};

void BM_LoadSettings(benchmark::State& state) {
    headless::Install();
    Home home;
    for (auto _ : state) LoadSettings();
    char label[64];
    std::snprintf(label, sizeof label, "%d break times, interval %d:%02d", breakCount, eHour, eMin);
    state.SetLabel(label);
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
