// The module table's running times and the parsing of a frame's parameter text.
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
        // No text or table entry used here yields -9, so a field that still holds it was not
        // written.
        StepParameters = {-9, -9, -9};
    }
    void TearDown() override { std::copy(std::begin(saved_), std::end(saved_), std::begin(ModuleTable)); }
    ModuleEntry saved_[kModuleCount];
};

TEST_F(ModuleTableTest, EachModuleRunsForItsKnownTime) {
    // The sum stops at countdownCount and includes entry 0, which starts as zero: face has count
    // 4, so 0 + 15 + 15 + 15 = 45.
    const struct {
        const char* module;
        int16_t seconds;
    } modules[] = {
        {"begin", 0},  {"relax", 194},   {"quick", 239}, {"face", 45},  {"neck", 79},         {"shoulders", 137},
        {"wrist", 105}, {"fingers", 50}, {"back", 60},   {"legs", 210}, {"circulation", 20}, {"end", 0},
    };
    for (int16_t m = 0; m < kModuleCount; ++m) EXPECT_EQ(ModuleRunningTime(m), modules[m].seconds) << modules[m].module;
}

TEST_F(ModuleTableTest, AnOrdinaryFrameCountsDownTheTablesTime) {
    const struct {
        int16_t module;
        int16_t frame;
        int16_t seconds;
    } cases[] = {
        {2, 5, 2}, {2, 23, 20}, {4, 12, 2}, {4, 13, 15}, {6, 29, 10}, {7, 12, 5}, {10, 4, 20}, {10, 5, 15}, {11, 29, 1},
    };
    for (const auto& c : cases) {
        StepParameters = {-9, -9, -9};
        ApplyStepText("0,999,0", c.frame, &ModuleTable[c.module]);
        EXPECT_EQ(StepParameters.stepTime, c.seconds) << "module " << c.module << " frame " << c.frame;
    }
}

TEST_F(ModuleTableTest, RunningTimeAddsTheLeadingEntriesInSixteenBits) {
    ModuleTable[10].countdowns[0] = 7;
    ModuleTable[10].countdowns[2] = 500;  // beyond countdownCount 2
    EXPECT_EQ(ModuleRunningTime(10), 27);
    // Entries 2 to 14 add 13 * 15 = 195, and 32767 + 195 = 32962 wraps to -32574 in sixteen bits.
    ModuleTable[9].countdowns[1] = 32767;
    EXPECT_EQ(ModuleRunningTime(9), static_cast<int16_t>(32767 + 13 * 15));
    EXPECT_EQ(ModuleRunningTime(-1), 0);
    EXPECT_EQ(ModuleRunningTime(12), 0);
}

TEST_F(ModuleTableTest, ParameterTextWithAndWithoutTheTable) {
    // With a table entry the passes come from the table, and the time too if the loop field is 0
    // and no loop is playing. Empty fields are skipped, so "0,,7" gives 7 as the time. A missing
    // field keeps its old value even with a table. 70000 - 65536 leaves 4464.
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
    // The table's last entry is 29, so "30" becomes 29 and negative counts become 0. Reading stops
    // at the first character that is no digit: " 7x" gives 7.
    const struct {
        const char* text;
        int16_t frames;
    } cases[] = {{"12", 12}, {"29", 29}, {"30", 29}, {"999", 29}, {"-3", 0}, {"abc", 0}, {"", 0}, {" 7x", 7}};
    for (const auto& c : cases) EXPECT_EQ(FrameCountFromText(c.text), c.frames) << c.text;
}

}  // namespace
