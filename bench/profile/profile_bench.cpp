// The settings load at start-up: about thirty keys read one after another
// from a file of typical size, each read opening and parsing the file anew.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "module_names.h"
#include "platform/kernel/kernel.h"

namespace {

// The settings keys of the modules: their file names.
std::vector<std::string> ModuleKeys() {
    std::vector<std::string> keys;
    for (const char* name : kModuleNames) keys.push_back(std::string(name) + ".dll");
    return keys;
}

class SettingsFile {
public:
    SettingsFile() {
        char pattern[] = "/tmp/kv-bench-profile-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
        path_ = dir_ + "/kestravo.ini";
        const auto put = [&](const char* key, const char* value) {
            WritePrivateProfileString("Kestravoln", key, value, path_.c_str());
        };
        for (const char* key : {"eHour", "eMin", "eSec", "animate", "normautostart", "sound", "start"}) put(key, "1");
        put("IconText", "115");
        put("time", "158");
        put("TimeList", "08:30:00,10:30:00,14:30:00,16:30:00");
        for (const char* key : {"SeqList0", "SeqList1", "SeqList2", "SeqList3"}) put(key, "100,102,105,111");
        for (const std::string& key : ModuleKeys()) put(key.c_str(), "0,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15");
        put("new", "0");
        put("version", "1.1");
    }
    ~SettingsFile() {
        std::remove(path_.c_str());
        ::rmdir(dir_.c_str());
    }
    const char* path() const { return path_.c_str(); }

private:
    std::string dir_;
    std::string path_;
};

void BM_StartupSettingsLoad(benchmark::State& state) {
    const SettingsFile file;
    const std::vector<std::string> moduleKeys = ModuleKeys();
    char buf[256];
    for (auto _ : state) {
        int sum = 0;
        for (const char* key : {"eHour", "eMin", "eSec", "animate", "normautostart", "sound", "IconText", "start",
                                "time", "new"})
            sum += static_cast<int>(GetPrivateProfileInt("Kestravoln", key, 0, file.path()));
        sum += GetPrivateProfileString("Kestravoln", "TimeList", "", buf, 250, file.path());
        for (const char* key : {"SeqList0", "SeqList1", "SeqList2", "SeqList3"})
            sum += GetPrivateProfileString("Kestravoln", key, "", buf, 52, file.path());
        for (const std::string& key : moduleKeys)
            sum += GetPrivateProfileString("Kestravoln", key.c_str(), "", buf, 100, file.path());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StartupSettingsLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
