// kestravoln-module: makes exercise modules of one's own and checks them as
// the program reads them.
//   kestravoln-module build SOURCE -o FILE
//   kestravoln-module check FILE
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "exercises/module_check.h"
#include "module_build.h"
#include "module_names.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/program_name.h"
#include "platform/platform.h"
#include "tools/rc/source.h"
#include "version.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFault = 1;
constexpr int kBadCommandLine = 2;

const char* const kUsage =
    "Usage: kestravoln-module build SOURCE -o FILE\n"
    "       kestravoln-module check FILE\n"
    "\n"
    "build  makes the exercise module FILE from SOURCE, a folder with a file\n"
    "       module.txt that lists the frames (pictures, texts and times)\n"
    "check  reads the module FILE as Kestravoln does and says whether it plays\n"
    "\n"
    "A module named like one of Kestravoln's own (neck.dll, wrist.dll, ...) in\n"
    "$XDG_DATA_HOME/kestravoln/modules/ plays in its place.\n"
    "See " KV_DOC_DIR "/writing-a-module.md.\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "kestravoln-module: %s\n%s", problem, kUsage);
    return kBadCommandLine;
}

// The exercises a module shows: one per ordinary frame and one per loop.
int Exercises(const ModuleFacts& facts) {
    int rows = 0;
    for (int k = 1; k <= facts.frameCount; k += (facts.steps[k].loop > 0 ? facts.steps[k].loop : 0) + 1) ++rows;
    return rows;
}

bool ShippedName(const std::string& name) {
    for (const char* shipped : kModuleNames)
        if (name == std::string(shipped) + ".dll") return true;
    return false;
}

bool InUsersFolder(const fs::path& file) {
    std::error_code ec;
    return fs::equivalent(fs::absolute(file).parent_path(), kv::PerUserModulesDirectory(), ec);
}

void PrintPlace(const fs::path& file) {
    const std::string name = file.filename().string();
    if (ShippedName(name) && InUsersFolder(file)) {
        std::printf("It plays in place of Kestravoln's own %s.\n", name.c_str());
        return;
    }
    if (ShippedName(name)) {
        std::printf("Put it in %s/ and it plays in place of Kestravoln's own %s.\n",
                    kv::PerUserModulesDirectory().c_str(), name.c_str());
        return;
    }
    std::string names;
    for (const char* shipped : kModuleNames) names += std::string(names.empty() ? "" : ", ") + shipped + ".dll";
    std::printf("Only a module named like one of Kestravoln's own plays: %s.\n", names.c_str());
}

// Reads the module as the program does; prints what it holds or what is wrong.
int Check(const std::string& file) {
    // A bare name would be looked for among the program's own modules.
    const std::string path = file.find('/') == std::string::npos ? "./" + file : file;
    HINSTANCE module = LoadLibrary(path.c_str());
    if (HandleValue(module) < 32) {
        const bool missing = !fs::exists(path);
        std::fprintf(stderr, "%s: %s\n", file.c_str(),
                     missing ? "no such file" : "not a module: the file is damaged, cut short or of another kind");
        return kFault;
    }
    ModuleFacts facts;
    char problem[kProblemRoom];
    const bool plays = CheckExerciseModule(module, facts, problem);
    FreeLibrary(module);
    if (!plays) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), problem);
        return kFault;
    }
    const int exercises = Exercises(facts);
    std::printf("%s: %d frame%s, %d exercise%s\n", file.c_str(), facts.frameCount, facts.frameCount == 1 ? "" : "s",
                exercises, exercises == 1 ? "" : "s");
    PrintPlace(file);
    return 0;
}

int Build(const std::string& source, const std::string& output) {
    std::vector<uint8_t> module;
    try {
        module = modtool::BuildModule(source);
    } catch (const rc::Error& e) {
        std::fprintf(stderr, "%s\n", e.message.c_str());
        return kFault;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(module.data()), module.size());
    if (!kv::ReplaceWholeFile(output, bytes)) {
        std::fprintf(stderr, "%s: cannot be written; is its folder there, and yours to write?\n", output.c_str());
        return kFault;
    }
    return Check(output);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" && argc == 2) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version" && argc == 2) {
        std::puts("kestravoln-module " KESTRAVOLN_VERSION);
        return 0;
    }
    headless::Install();
    kv::SetProgramTitle(KV_PROGRAM_TITLE);
    if (command == "build" && argc == 5 && std::strcmp(argv[3], "-o") == 0) return Build(argv[2], argv[4]);
    if (command == "build" && argc == 5 && std::strcmp(argv[2], "-o") == 0) return Build(argv[4], argv[3]);
    if (command == "check" && argc == 3) return Check(argv[2]);
    if (command == "build") return Usage("build takes a source folder and -o with the module file to write");
    if (command == "check") return Usage("check takes one module file");
    return Usage(command.empty() ? "no command" : ("unknown command " + command).c_str());
}
