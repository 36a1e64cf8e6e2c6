// What leaves the resident set once the program is minimized.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/kernel/resident.h"

namespace {

// The main thread's stack pages in memory, in kB.
long StackResidentKb() {
    std::ifstream smaps("/proc/self/smaps");
    bool inStack = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-') && std::isxdigit(line[0]))
            inStack = line.ends_with("[stack]");
        else if (inStack && line.starts_with("Rss:"))
            return std::stol(line.substr(4));
    }
    return -1;
}

// Touches about kb kB of stack below the caller; kb + 1.
__attribute__((noinline)) int Deep(int kb) {
    volatile char block[1024];
    std::memset(const_cast<char*>(block), 1, sizeof block);
    return kb > 0 ? Deep(kb - 1) + block[kb % sizeof block] : block[0];
}

TEST(Resident, TheStackADeepCallTouchedGoesBackAndStillWorks) {
    ASSERT_EQ(Deep(512), 513);
    const long touched = StackResidentKb();
    ASSERT_GE(touched, 512);
    kv::LetGoOfStackBelow();
    const long after = StackResidentKb();
    EXPECT_LT(after, touched - 400) << "resident stack " << touched << " kB before, " << after << " kB after";
    // Pages let go come back as the stack grows again.
    EXPECT_EQ(Deep(512), 513);
}

}  // namespace
