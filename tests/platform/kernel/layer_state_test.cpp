// A reset puts the program's kept values back to those it started with, and
// keeps them for the next reset.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/layer_state.h"

namespace {

struct Record {
    int a;
    char text[8];
};

int16_t counter = 3;
char caption[12] = "Next";
Record record{7, "seven"};
const kv::StateReset reset(counter, caption, record);

TEST(StateReset, PutsBackWhatTheProgramStartedWith) {
    for (int round = 0; round < 2; ++round) {
        counter = 99;
        std::strcpy(caption, "changed");
        record = {1, "one"};
        kv::ResetLayerState();
        EXPECT_EQ(counter, 3);
        EXPECT_STREQ(caption, "Next");
        EXPECT_EQ(record.a, 7);
        EXPECT_STREQ(record.text, "seven");
    }
}

}  // namespace
