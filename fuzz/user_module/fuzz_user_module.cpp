// Arbitrary bytes as a module of the user's own: loaded as the program loads
// one, then read by the rules it must meet before it plays.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "exercises/module_check.h"
#include "platform/backend/headless/headless.h"

namespace {

std::string path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory when possible: every input is written to the file anew.
    std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    pattern += "/kv-fuzz-module-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern + "/neck.dll";
    std::atexit([] {
        ::unlink(path.c_str());
        ::rmdir(path.substr(0, path.rfind('/')).c_str());
    });
    headless::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HINSTANCE module = LoadLibrary(path.c_str());
    if (HandleValue(module) < 32) return 0;
    ModuleFacts facts;
    char problem[kProblemRoom];
    if (CheckExerciseModule(module, facts, problem)) {
        ModuleEntry entry;
        SuggestedEntry(facts, "neck.dll", entry);
    }
    FreeLibrary(module);
    return 0;
}
