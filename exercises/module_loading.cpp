// Loading one exercise module at a time and reading its strings, with relax.dll
// in the place of one that is missing.
#include "exercises/modules.h"

#include "exercises/user_modules.h"

HINSTANCE currentModule = nullptr;
static const kv::StateReset reset(currentModule);

// The module that plays when one cannot be loaded: the relaxation set.
constexpr int16_t kFallbackModule = 1;

// LoadLibrary may report failure as a small error number below 32, not only as null.
static bool Loaded(HINSTANCE library) { return HandleValue(library) >= 32; }

// A string that cannot be read counts as empty.
template <size_t N>
static void ReadModuleString(UINT id, char (&text)[N]) {
    if (currentModule == nullptr || LoadString(currentModule, id, text, N) <= 0) text[0] = '\0';
}

void LoadExerciseModule(int16_t m, int16_t& frameCount) {
    ReleaseExerciseModule();
    HINSTANCE library = LoadUsersModule(m);
    if (library == nullptr && m >= 0 && m < kModuleCount) library = LoadLibrary(ModuleTable[m].fileName);
    if (!Loaded(library)) {
        MessageBeep(0);
        library = LoadLibrary(ModuleTable[kFallbackModule].fileName);
    }
    currentModule = Loaded(library) ? library : nullptr;
    char text[5];
    ReadModuleString(0, text);
    frameCount = FrameCountFromText(text);
}

void ReleaseExerciseModule() {
    if (currentModule == nullptr) return;
    FreeLibrary(currentModule);
    currentModule = nullptr;
}

void ReadStepParameters(int16_t k, int16_t m) {
    char text[19];
    ReadModuleString(static_cast<UINT>(2 * k), text);
    ApplyStepText(text, k, m >= 0 && m < kModuleCount ? &PlayedEntry(m) : nullptr);
}

void ReadModuleDefaults(int16_t k) {
    char text[19];
    ReadModuleString(static_cast<UINT>(2 * k), text);
    // Without a table entry, no module's stored countdowns are passed along.
    ApplyStepText(text, k, nullptr);
}
