// Loading exercise modules: present, absent with a beep and relax.dll, none,
// and again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "exercises/modules.h"
#include "exercises/player.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The program seems to run from a folder holding links to the named modules only.
class ModuleLoading : public ::testing::Test {
protected:
    void SetUp() override {
        be = &headless::Install();
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        kv::SetExecutablePath((dir / "kestravo.exe").string());
        res::ProgramInstance();  // the program counts among the live instances from here on
    }
    void TearDown() override {
        ReleaseExerciseModule();
        kv::SetExecutablePath("");
    }
    void Provide(const char* name) { fs::create_symlink(fs::path(KV_APP_DIR) / name, dir / name); }
    std::string Loaded() const {
        char path[300] = "";
        if (currentModule) GetModuleFileName(currentModule, path, sizeof path);
        return fs::path(path).filename().string();
    }
    headless::HeadlessBackend* be = nullptr;
    TempFolder folder;
    const fs::path& dir = folder.path();
};

TEST_F(ModuleLoading, APresentModuleLoadsWithoutABeep) {
    Provide("neck.dll");
    // Neither a load nor a failed load reports -1, so a count left unwritten would show.
    int16_t frames = -1;
    LoadExerciseModule(4, frames);
    EXPECT_EQ(Loaded(), "neck.dll");
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(be->beeps, 0);
}

TEST_F(ModuleLoading, AnAbsentModuleBeepsAndPlaysRelaxationWithItsOwnOverrides) {
    Provide("relax.dll");
    int16_t frames = -1;
    LoadExerciseModule(4, frames);  // neck.dll is missing
    EXPECT_EQ(be->beeps, 1);
    EXPECT_EQ(Loaded(), "relax.dll");
    EXPECT_EQ(frames, 8) << "relax.dll's frame count";
    ModuleTable[4].countdowns[2] = 33;
    player.loopStep = 0;
    ReadStepParameters(2, 4);
    EXPECT_EQ(StepParameters.stepLoop, 0);
    EXPECT_EQ(StepParameters.stepTime, 33) << "the countdown comes from the absent module's entry";
}

TEST_F(ModuleLoading, NothingToLoadGivesNoFramesAndNoReads) {
    int16_t frames = -1;
    StepParameters = {1, 2, 3};
    LoadExerciseModule(4, frames);
    EXPECT_EQ(be->beeps, 1);
    EXPECT_EQ(currentModule, nullptr);
    EXPECT_EQ(frames, 0);
    ReadStepParameters(1, 4);
    EXPECT_EQ(StepParameters.stepLoop, 1) << "a missing parameter string keeps the values";
    EXPECT_EQ(StepParameters.stepTime, 2);
}

TEST_F(ModuleLoading, LoadingAgainReleasesTheFirstAndReleaseIsOnce) {
    Provide("neck.dll");
    Provide("face.dll");
    int16_t frames = 0;
    LoadExerciseModule(4, frames);
    // Counts the program plus one module, so an equal count after the swap means the first module
    // was released.
    const int withOne = kv::LiveInstances();
    LoadExerciseModule(3, frames);
    EXPECT_EQ(Loaded(), "face.dll");
    EXPECT_EQ(kv::LiveInstances(), withOne) << "one module at a time";
    ReleaseExerciseModule();
    EXPECT_EQ(currentModule, nullptr);
    EXPECT_EQ(kv::LiveInstances(), withOne - 1);
    ReleaseExerciseModule();
    EXPECT_EQ(kv::LiveInstances(), withOne - 1);
}

TEST_F(ModuleLoading, DefaultsReadTheModulesOwnParameters) {
    Provide("quick.dll");
    int16_t frames = 0;
    LoadExerciseModule(2, frames);
    ReadModuleDefaults(2);  // the opening frame of quick.dll's first loop
    EXPECT_GT(StepParameters.stepLoop, 0);
    EXPECT_EQ(StepParameters.stepRepeat, 2);
    player.loopStep = 0;
    // 4 differs from the module's own 2 passes, so the result tells which source was read.
    ModuleTable[2].countdowns[2] = 4;
    ReadStepParameters(2, 2);
    EXPECT_EQ(StepParameters.stepRepeat, 4) << "while a break plays the passes come from the table";
}

}  // namespace
