// Modules of the user's own: found in the user's folder, checked, played in a
// shipped module's place, and their problems told once.
#include "exercises/user_modules.h"

#include <deque>
#include <set>

#include "common/main_handles.h"
#include "exercises/module_check.h"
#include "resources/command_ids.h"
#include "settings/settings_file.h"

// LoadLibrary's answer for a file that is not there (or not a regular file).
constexpr uintptr_t kNotThere = 2;

static ModuleEntry usersTable[kModuleCount];
static bool usersModule[kModuleCount];  // usersTable[m] is the entry that plays

static std::set<std::string> toldProblems;
static std::deque<std::string> problemsToTell;
static const kv::StateReset reset(usersTable, usersModule);
static const kv::StateReset resetProblems([] {
    toldProblems.clear();
    problemsToTell.clear();
});

static bool ValidModule(int16_t m) { return m >= 0 && m < kModuleCount; }

ModuleEntry& PlayedEntry(int16_t m) { return usersModule[m] ? usersTable[m] : ModuleTable[m]; }

std::string ModuleSettingsKey(int16_t m) {
    const std::string name = ModuleTable[m].fileName;
    return usersModule[m] ? "modules/" + name : name;
}

static void NoteModuleProblem(int16_t m, const std::string& path, const char* problem) {
    const std::string text = "Your exercise module " + path + " cannot be played: " + problem + ". Kestravoln plays " +
                             "its own " + ModuleTable[m].fileName + " in its place; see \"Your own exercises\" in Help.";
    if (!toldProblems.insert(text).second) return;
    problemsToTell.push_back(text);
    PostModuleProblems();
}

void PostModuleProblems() {
    if (!problemsToTell.empty() && IsWindow(hwndMain)) PostMessage(hwndMain, WM_COMMAND, IDM_MODULEPROBLEM, 0);
}

void TellModuleProblems(HWND owner) {
    while (!problemsToTell.empty()) {
        const std::string text = problemsToTell.front();
        problemsToTell.pop_front();
        MessageBox(owner, text.c_str(), "Kestravoln", MB_ICONEXCLAMATION);
    }
}

// The user's module m when it plays; its entry then holds its suggestions.
static HINSTANCE OpenUsersModule(int16_t m) {
    usersModule[m] = false;
    const std::string path = kv::PerUserModulesDirectory() + "/" + ModuleTable[m].fileName;
    HINSTANCE library = LoadLibrary(path.c_str());
    if (HandleValue(library) == kNotThere) return nullptr;
    char problem[kProblemRoom] = "the file is damaged, cut short or not a module";
    ModuleFacts facts;
    if (HandleValue(library) >= 32 && !CheckExerciseModule(library, facts, problem)) {
        FreeLibrary(library);
        library = nullptr;
    }
    if (HandleValue(library) < 32) {
        NoteModuleProblem(m, path, problem);
        return nullptr;
    }
    SuggestedEntry(facts, ModuleTable[m].fileName, usersTable[m]);
    usersModule[m] = true;
    return library;
}

HINSTANCE LoadUsersModule(int16_t m) {
    if (!ValidModule(m)) return nullptr;
    HINSTANCE library = OpenUsersModule(m);
    if (library != nullptr) LoadCountdownsOf(m);
    return library;
}

void FindUsersModules() {
    for (int16_t m = 0; m < kModuleCount; ++m)
        if (HINSTANCE library = OpenUsersModule(m)) FreeLibrary(library);
}
