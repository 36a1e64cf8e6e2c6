// Reading profiles: rules over a table of files, unreadable files, room,
// defaults.
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_cache.h"
#include "support/temp_dir.h"

using namespace std::string_literals;

namespace {

// One file with the answer of both readers. The defaults "DEF" and 77 do not occur as stored
// values, so they show that the key was not found.
struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string text;  // what GetPrivateProfileString gives, "DEF" the default
    UINT number;       // what GetPrivateProfileInt gives, 77 the default
};

// A key that exists never gives the numeric default: an empty or non-numeric value is 0, not 77.
// Digits are read after leading blanks up to the first other character, so "12abc" is 12 and "-5"
// is 0. From 4294967296 on the result stays at UINT_MAX instead of wrapping to 0. The case with a
// NUL passes its length of 12, since the string would otherwise end at that byte.
const std::vector<ReadCase> kReadCases = {
    {"missing section", "[a]\nx=1\n", "b", "x", "DEF", 77},
    {"missing key", "[a]\nx=1\n", "a", "y", "DEF", 77},
    {"names ignore case", "[KestraVoln]\nEHOUR=3\n", "kestravoln", "eHour", "3", 3},
    {"leading digits", "[a]\nx=12abc\n", "a", "x", "12abc", 12},
    {"no digits", "[a]\nx=abc\n", "a", "x", "abc", 0},
    {"minus sign", "[a]\nx=-5\n", "a", "x", "-5", 0},
    {"empty value", "[a]\nx=\n", "a", "x", "", 0},
    {"blanks around", "[ a ]\n  x\t=   42  \n", "a", "x", "42", 42},
    {"quotes removed", "[a]\nx=\" 7 \"\n", "a", "x", " 7 ", 7},
    {"lone quote kept", "[a]\nx=\"7\n", "a", "x", "\"7", 0},
    {"value holds '='", "[a]\nx=b=c\n", "a", "x", "b=c", 0},
    {"first duplicate section wins", "[a]\nx=1\n[b]\nx=2\n[A]\nx=3\ny=4\n", "a", "x", "1", 1},
    {"later duplicate section unseen", "[a]\nx=1\n[A]\ny=4\n", "a", "y", "DEF", 77},
    {"first duplicate key wins", "[a]\nx=1\nx=2\n", "a", "x", "1", 1},
    {"key before any section", "x=1\n[a]\n", "a", "x", "DEF", 77},
    {"comments are not keys", "[a]\n;x=1\n#x=2\n", "a", "x", "DEF", 77},
    {"header without bracket", "[a\nx=1\n", "a", "x", "DEF", 77},
    {"CR-LF lines", "[a]\r\nx=5\r\n", "a", "x", "5", 5},
    {"no final line end", "[a]\nx=5", "a", "x", "5", 5},
    {"largest UINT", "[a]\nx=4294967295\n", "a", "x", "4294967295", UINT_MAX},
    {"too large saturates", "[a]\nx=4294967296\n", "a", "x", "4294967296", UINT_MAX},
    {"far too large saturates", "[a]\nx=123456789012345678901234567890\n", "a", "x",
     "123456789012345678901234567890", UINT_MAX},
    {"value ends at NUL", std::string("[a]\nx=ab\0cd\n", 12), "a", "x", "ab", 0},
};

class ProfileRead : public TempDir {};

TEST_F(ProfileRead, RulesOnATableOfFiles) {
    const std::string file = Path("t.ini");
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.content);
        profile::ForgetReads();  // each file is read in a burst of its own
        char buf[64];
        const int n = GetPrivateProfileString(c.section, c.key, "DEF", buf, sizeof buf, file.c_str());
        EXPECT_EQ(std::string(buf), c.text);
        EXPECT_EQ(n, static_cast<int>(c.text.size()));
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, 77, file.c_str()), c.number);
    }
}

TEST_F(ProfileRead, UnreadableFilesGiveDefaults) {
    const std::string dirAsFile = Path("sub");
    std::filesystem::create_directory(dirAsFile);
    const std::string fifo = Path("fifo");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that simply opened it would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = Path("huge.ini");
    WriteBytes(huge, "[a]\nx=1\n");
    // One byte over 16 MiB. The start still holds a valid x=1, so getting the default shows that
    // the file was refused for its size.
    std::filesystem::resize_file(huge, 16 * 1024 * 1024 + 1);

    for (const std::string& file : {Path("missing.ini"), dirAsFile, fifo, huge, Path("missing/x.ini")}) {
        SCOPED_TRACE(file);
        char buf[16];
        EXPECT_EQ(GetPrivateProfileString("a", "x", "dflt", buf, sizeof buf, file.c_str()), 4);
        EXPECT_STREQ(buf, "dflt");
        // A negative default comes back as its unsigned form: -3 is 4294967293 with a 32-bit UINT.
        EXPECT_EQ(GetPrivateProfileInt("a", "x", -3, file.c_str()), static_cast<UINT>(-3));
    }
}

// The room includes the terminator, so 4 leaves space for "abc" and 1 for an empty string.
struct CutCase {
    int room;
    const char* expected;
};

TEST_F(ProfileRead, ValuesAndDefaultsAreCutToRoomLessOne) {
    const std::string file = Path("t.ini");
    WriteBytes(file, "[a]\nx=abcdef\n");
    for (const CutCase& c : {CutCase{1, ""}, CutCase{2, "a"}, CutCase{4, "abc"}, CutCase{6, "abcde"},
                             CutCase{7, "abcdef"}, CutCase{40, "abcdef"}}) {
        SCOPED_TRACE(c.room);
        // The stored value and the default are the same text, so both ways of filling the buffer
        // share one expected result.
        for (const char* key : {"x", "missing"}) {
            char buf[48];
            // The fill makes the first byte past the room recognisable. The largest room is 40,
            // which keeps that index inside the 48 bytes.
            std::memset(buf, '#', sizeof buf);
            const int n = GetPrivateProfileString("a", key, "abcdef", buf, c.room, file.c_str());
            EXPECT_STREQ(buf, c.expected);
            EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
            EXPECT_EQ(buf[c.room], '#') << "wrote past room";
        }
    }
}

TEST_F(ProfileRead, NullDefaultIsEmptyAndNoRoomWritesNothing) {
    // The file is never written, so both calls fall back to the default.
    const std::string file = Path("t.ini");
    char buf[8] = "keep";
    EXPECT_EQ(GetPrivateProfileString("a", "x", nullptr, buf, sizeof buf, file.c_str()), 0);
    EXPECT_STREQ(buf, "");
    // The first call emptied the buffer; it needs known text again to show that a room of 0 leaves
    // it alone.
    std::strcpy(buf, "keep");
    EXPECT_EQ(GetPrivateProfileString("a", "x", "d", buf, 0, file.c_str()), 0);
    EXPECT_STREQ(buf, "keep");
}

TEST_F(ProfileRead, NullNamesListSectionsAndKeys) {
    const std::string file = Path("t.ini");
    WriteBytes(file, "[one]\nk1=1\nK2=2\nk1=3\n[two]\n[ONE]\nk3=3\n");
    char buf[32];
    // Names are listed one after another, each with its NUL, and one more NUL ends the list. The
    // count leaves out that last one: "one" and "two" give 4 + 4 = 8. [ONE] is not listed again,
    // as it differs only in case.
    int n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("one\0two\0\0", 9));
    // Just the first [one] section is listed, so k3 is missing, and the repeated k1 appears once.
    n = GetPrivateProfileString("one", nullptr, "", buf, sizeof buf, file.c_str());
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("k1\0K2\0\0", 7));
    // A cut list still needs two NULs at its end, so a room of 7 holds 5 characters: "one", its
    // NUL and "t".
    n = GetPrivateProfileString(nullptr, nullptr, "", buf, 7, file.c_str());
    EXPECT_EQ(n, 5);
    EXPECT_EQ(std::string(buf, 7), std::string("one\0t\0\0", 7));
}

TEST_F(ProfileRead, LongLinesAndGarbageDoNotHurt) {
    const std::string file = Path("t.ini");
    std::string bytes(1 << 20, 'z');
    // The s suffix makes this a std::string, which keeps the bytes after the embedded NUL.
    bytes += "\n[]\n\x01\xff\x00[\n=\n[a]\nx="s + std::string(100000, '9') + "\n";
    WriteBytes(file, bytes);
    char buf[8];
    EXPECT_EQ(GetPrivateProfileString("a", "x", "", buf, sizeof buf, file.c_str()), 7);
    EXPECT_STREQ(buf, "9999999");
    // The number is read from the file's full value, not from the seven digits that fitted above,
    // and 100000 nines saturate.
    EXPECT_EQ(GetPrivateProfileInt("a", "x", 0, file.c_str()), UINT_MAX);
}

}  // namespace
