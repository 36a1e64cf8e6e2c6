// Arbitrary bytes as the settings file, loaded as the program does at
// start-up; then the next break in each schedule mode must be a real time of
// day and every list must stay within its capacity.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "exercises/modules.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/profile_cache.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"
#include "tests/support/time_of_day.h"

namespace fs = std::filesystem;

namespace {

// Holds every file the runs write; set once at start-up and removed at exit.
fs::path scratch;
headless::HeadlessBackend* desk = nullptr;
// The table as it stood before any load, copied back for each input so that one input's changes
// cannot reach the next.
ModuleEntry builtIn[kModuleCount];

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings fuzz: %s\n", what);
        std::abort();
    }
}

// Needs a computed break. With an empty list the only index accepted is 0.
void CheckBreak(const char* what) {
    Check(IsTimeOfDay(nextBreakText), what);
    Check(std::strncmp(captionText, "Next Break: ", 12) == 0, "caption");
    Check(std::memchr(captionText, '\0', sizeof captionText) != nullptr, "caption unterminated");
    Check(currentEntry >= 0 && currentEntry < (breakCount > 0 ? breakCount : 1), "currentEntry");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory when possible: every write of the load syncs its file.
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/kv-fuzz-settings-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    scratch = pattern;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    });
    desk = &headless::Install();
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);  // no modules of the user's own
    kv::SetExecutablePath((scratch / "kestravo.exe").string());
    std::snprintf(iniPath, sizeof iniPath, "%s", (scratch / "kestravo.ini").c_str());
    std::memcpy(builtIn, ModuleTable, sizeof builtIn);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(scratch / "config", ec);  // each input starts from an empty system profile
    std::memcpy(ModuleTable, builtIn, sizeof builtIn);
    std::ofstream(iniPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                      static_cast<std::streamsize>(size));
    profile::ForgetReads();  // a new file, as after the program's loop has waited
    const uint32_t seed = size > 0 ? data[0] * 337u + data[size - 1] : 0;
    desk->SetTimeOfDay(static_cast<int>(seed / 60 % 24), static_cast<int>(seed % 60), static_cast<int>(seed * 7 % 60));

    LoadSettings();

    Check(breakCount >= 0 && breakCount <= kBreakCapacity, "breakCount");
    for (int i = 0; i < breakCount; ++i) {
        Check(std::memchr(breakList[i].timeText, '\0', sizeof breakList[i].timeText) != nullptr, "timeText");
        Check(breakList[i].seqCount >= 0 && breakList[i].seqCount <= 12, "seqCount");
    }
    const int16_t stored = scheduleMode, hour = eHour;
    for (int16_t mode : {stored, MODE_COUNTDOWN_NOW, MODE_SPECIFIC_TIMES, MODE_ON_THE_HOUR}) {
        scheduleMode = mode;
        ComputeNextBreak();
        CheckBreak("next break is no time of day");
        ComputeFirstBreak();
        CheckBreak("first break is no time of day");
        Check(eHour == hour, "ComputeFirstBreak changed eHour");
        UpdateCountdownCaption();
        Check(std::strncmp(captionText, "Next Break: ", 12) == 0, "countdown caption");
    }
    return 0;
}
