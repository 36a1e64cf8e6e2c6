#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "exercises/modules.h"
#include "exercises/player.h"

namespace {

class ModuleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::copy(std::begin(ModuleTable), std::end(ModuleTable), std::begin(saved_));
        player.loopStep = 0;
        StepParameters = {-9, -9, -9};
    }
    void TearDown() override { std::copy(std::begin(saved_), std::end(saved_), std::begin(ModuleTable)); }
    ModuleEntry saved_[kModuleCount];
};

TEST_F(ModuleTableTest, DefaultsGiveTheKnownRunningTimes) {
    const struct {
        const char* fileName;
        int16_t seconds;
    } modules[] = {
        {"begin.dll", 0},   {"relax.dll", 194},  {"quick.dll", 239},   {"face.dll", 45},
        {"neck.dll", 79},   {"shldrs.dll", 137}, {"wrist.dll", 105},   {"fingers.dll", 50},
        {"back.dll", 60},   {"legs.dll", 210},   {"circ.dll", 20},     {"end.dll", 0},
    };
    for (int16_t m = 0; m < kModuleCount; ++m) {
        EXPECT_STREQ(ModuleTable[m].fileName, modules[m].fileName);
        EXPECT_EQ(ModuleRunningTime(m), modules[m].seconds) << modules[m].fileName;
        EXPECT_EQ(ModuleTable[m].countdowns[0], 0);
    }
    EXPECT_EQ(ModuleTable[2].countdowns[5], 2);
    EXPECT_EQ(ModuleTable[2].countdowns[23], 20);
    EXPECT_EQ(ModuleTable[4].countdowns[12], 2);
    EXPECT_EQ(ModuleTable[4].countdowns[13], 15);
    EXPECT_EQ(ModuleTable[6].countdowns[29], 10);
    EXPECT_EQ(ModuleTable[7].countdowns[12], 5);
    EXPECT_EQ(ModuleTable[10].countdowns[4], 20);
    EXPECT_EQ(ModuleTable[10].countdowns[5], 15);
    EXPECT_EQ(ModuleTable[11].countdowns[29], 1);
}

TEST_F(ModuleTableTest, RunningTimeAddsTheLeadingEntriesInSixteenBits) {
    ModuleTable[10].countdowns[0] = 7;
    ModuleTable[10].countdowns[2] = 500;  // beyond countdownCount 2
    EXPECT_EQ(ModuleRunningTime(10), 27);
    ModuleTable[9].countdowns[1] = 32767;
    EXPECT_EQ(ModuleRunningTime(9), static_cast<int16_t>(32767 + 13 * 15));
    EXPECT_EQ(ModuleRunningTime(-1), 0);
    EXPECT_EQ(ModuleRunningTime(12), 0);
}

TEST_F(ModuleTableTest, ParameterTextWithAndWithoutTheTable) {
    const struct {
        const char* text;
        int16_t frame;
        int16_t module;  // -1: the module's own values
        int16_t loopStep;
        StepValues expected;
    } cases[] = {
        {"0,15000,0", 3, -1, 0, {0, 15000, 0}},
        {"0,15000,0", 3, 2, 0, {0, 15, 15}},
        {"2,400,3", 5, 4, 0, {2, 400, 15}},
        {"2,400,3", 5, 4, -2, {2, 400, 15}},
        {"0,400,3", 5, 4, 2, {0, 400, 15}},  // inside a loop the time is the module's
        {"0,,7", 1, -1, 0, {0, 7, -9}},
        {",,0,,7,", 1, 2, 0, {0, 15, -9}},
        {" -3, 250", 4, 2, 0, {-3, 250, -9}},
        {"\t-3,\t250,x", 4, -1, 0, {-3, 250, 0}},
        {"", 1, 2, 0, {-9, -9, -9}},
        {"5", 1, 2, 0, {5, -9, -9}},
        {"1,70000,2,9", 1, -1, 0, {1, 4464, 2}},  // 16 bits; a fourth field is ignored
        {"0,15,0", 30, 2, 0, {0, 15, 0}},         // no table entry for frame 30
    };
    for (const auto& c : cases) {
        StepParameters = {-9, -9, -9};
        player.loopStep = c.loopStep;
        ApplyStepText(c.text, c.frame, c.module < 0 ? nullptr : &ModuleTable[c.module]);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StepParameters.stepLoop, c.expected.stepLoop);
        EXPECT_EQ(StepParameters.stepTime, c.expected.stepTime);
        EXPECT_EQ(StepParameters.stepRepeat, c.expected.stepRepeat);
    }
}

TEST_F(ModuleTableTest, FrameCountIsClampedToTheTable) {
    const struct {
        const char* text;
        int16_t frames;
    } cases[] = {{"12", 12}, {"29", 29}, {"30", 29}, {"999", 29}, {"-3", 0}, {"abc", 0}, {"", 0}, {" 7x", 7}};
    for (const auto& c : cases) EXPECT_EQ(FrameCountFromText(c.text), c.frames) << c.text;
}

}  // namespace
