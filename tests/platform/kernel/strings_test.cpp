// wsprintf in its bounded forms and the lstr calls.
#include <cstring>

#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    size_t room;
    const char* expected;
};

TEST(Wsprintfn, CutsToRoomLessOneAndReturnsTheLengthWritten) {
    for (const FormatCase& c : {FormatCase{1, ""}, FormatCase{2, "1"}, FormatCase{5, "12:3"}, FormatCase{8, "12:34:5"},
                                FormatCase{9, "12:34:56"}, FormatCase{30, "12:34:56"}}) {
        SCOPED_TRACE(c.room);
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        // The room counts the terminator: room 5 leaves four characters, so "12:34:56" becomes
        // "12:3" and 4 is returned. The '#' just past the room must survive.
        const int n = wsprintfn(buf, c.room, "%02d:%02d:%02d", 12, 34, 56);
        EXPECT_STREQ(buf, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
        EXPECT_EQ(buf[c.room], '#') << "wrote past room";
    }
    char untouched[2] = "x";
    EXPECT_EQ(wsprintfn(untouched, 0, "%d", 5), 0);
    EXPECT_STREQ(untouched, "x");
}

TEST(Wsprintf, KnowsTheRoomOfItsArray) {
    char buf[5];
    EXPECT_EQ(wsprintf(buf, "%s", "Next Break:"), 4);
    EXPECT_STREQ(buf, "Next");
}

TEST(Lstr, CompareCopyAndMeasure) {
    EXPECT_EQ(lstrcmp("abc", "abc"), 0);
    // By character code 'a' (97) sorts after 'B' (66); ignoring case reverses the order.
    EXPECT_GT(lstrcmp("a", "B"), 0);
    EXPECT_LT(lstrcmpi("a", "B"), 0);
    EXPECT_EQ(lstrcmpi("KestraVoln", "kESTRAvOLN"), 0);
    EXPECT_LT(lstrcmpi("abc", "abcd"), 0);
    EXPECT_GT(lstrcmpi("\xe9", "z"), 0) << "bytes above 127 compare unsigned";
    EXPECT_EQ(lstrlen(nullptr), 0);

    char buf[16];
    EXPECT_EQ(lstrcpy(buf, "ab"), buf);
    EXPECT_EQ(lstrcat(buf, "cd"), buf);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(lstrlen(buf), 4);
}

}  // namespace
