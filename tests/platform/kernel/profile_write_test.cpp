// Writing profiles: only the lines that change, first-run files, permissions
// kept, read-only folders.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/program_name.h"
#include "support/temp_dir.h"

namespace {

// One write and the exact bytes around it. An empty before means that the file does not exist, not
// that it is empty.
struct EditCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;    // null removes the section
    const char* value;  // null removes the key
    std::string after;
};

// The blank line and the comment between the sections show where an added key goes: straight after
// a=1, ahead of both.
const std::string kMixed = "; top\n[one]\na=1\n\n; about two\n[two]\nb=2\n";

// A replaced line is written anew with the caller's spelling and no blanks, so "  Key = 1 "
// becomes "KEY=2". It keeps its line end, even a missing one, while added lines are always ended,
// in the file's own style. Setting a value touches the first duplicate only, but removing takes
// every one. A value with blanks at its edges or already in quotes gets a further pair of quotes,
// because reading strips one pair. A comment above a removed section stays, as it counts as part
// of the section before.
const std::vector<EditCase> kEdits = {
    {"new file", "", "Kestravoln", "new", "0", "[Kestravoln]\nnew=0\n"},
    {"replace keeps every other line", kMixed, "one", "a", "9", "; top\n[one]\na=9\n\n; about two\n[two]\nb=2\n"},
    {"add after the section's last key", kMixed, "ONE", "c", "3", "; top\n[one]\na=1\nc=3\n\n; about two\n[two]\nb=2\n"},
    {"new section at the end", kMixed, "three", "d", "4", kMixed + "[three]\nd=4\n"},
    {"key in an empty section", "[a]\n[b]\n", "a", "x", "1", "[a]\nx=1\n[b]\n"},
    {"replace ignores case", "[Sec]\n  Key = 1 \n", "sec", "KEY", "2", "[Sec]\nKEY=2\n"},
    {"CR-LF kept on replace", "[a]\r\nx=1\r\n", "a", "x", "7", "[a]\r\nx=7\r\n"},
    {"CR-LF for added lines", "[a]\r\nx=1\r\n", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
    {"no final line end stays", "[a]\nx=1", "a", "x", "2", "[a]\nx=2"},
    {"added line ends the file", "[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
    {"added section ends the file", "[a]\nx=1", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
    {"first duplicate section replaced", "[a]\nx=1\n[b]\n[a]\nx=2\n", "a", "x", "5", "[a]\nx=5\n[b]\n[a]\nx=2\n"},
    {"first duplicate section extended", "[a]\nx=1\n[b]\n[a]\nx=2\n", "a", "y", "3", "[a]\nx=1\ny=3\n[b]\n[a]\nx=2\n"},
    {"first duplicate key replaced", "[a]\nx=1\nx=2\n", "a", "x", "3", "[a]\nx=3\nx=2\n"},
    {"value with '='", "[a]\n", "a", "x", "b=c", "[a]\nx=b=c\n"},
    {"blanks at the edges quoted", "[a]\n", "a", "x", " v ", "[a]\nx=\" v \"\n"},
    {"quoted value quoted again", "[a]\n", "a", "x", "\"q\"", "[a]\nx=\"\"q\"\"\n"},
    {"null value removes every line of the key", "[a]\nx=1\ny=2\nX=3\n[b]\nx=4\n", "a", "x", nullptr,
     "[a]\ny=2\n[b]\nx=4\n"},
    {"null key removes every such section", "[a]\nx=1\n[b]\ny=2\n; of A\n[A]\nz=3\n", "a", nullptr, nullptr,
     "[b]\ny=2\n; of A\n"},
};

class ProfileWrite : public TempDir {};

TEST_F(ProfileWrite, EditsChangeOnlyTheirLines) {
    const std::string file = Path("t.ini");
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so nothing is left from the case before and an empty
        // before tests creation.
        std::filesystem::remove(file);
        if (!c.before.empty()) WriteBytes(file, c.before);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
        EXPECT_EQ(ReadBytes(file), c.after);
        // With a null key the read would list key names instead of returning a value, so those
        // cases are not read back.
        if (c.key != nullptr) {
            char buf[32];
            GetPrivateProfileString(c.section, c.key, "<none>", buf, sizeof buf, file.c_str());
            // Reading returns the value as the caller gave it, without the quotes added for
            // storage. A removed key gives the default, which also shows that no duplicate is
            // left.
            EXPECT_STREQ(buf, c.value != nullptr ? c.value : "<none>");
        }
    }
}

TEST_F(ProfileWrite, FirstRunFileHoldsExactlyItsKeys) {
    const std::string file = Path("kestravo.ini");
    ASSERT_TRUE(WritePrivateProfileString("Kestravoln", "new", "0", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Kestravoln", "version", "1.1", file.c_str()));
    EXPECT_EQ(ReadBytes(file), "[Kestravoln]\nnew=0\nversion=1.1\n");
    // The default of 1 differs from the stored 0, so the result must come from the file.
    EXPECT_EQ(GetPrivateProfileInt("Kestravoln", "new", 1, file.c_str()), 0u);
}

// Having nothing to remove counts as success, and no empty file is made for it.
TEST_F(ProfileWrite, RemovingFromAMissingFileCreatesNothing) {
    const std::string file = Path("t.ini");
    EXPECT_TRUE(WritePrivateProfileString("a", "x", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ProfileWrite, PermissionsOfTheOldFileAreKept) {
    const std::string file = Path("t.ini");
    WriteBytes(file, "[a]\n");
    // An unusual mode that a newly created file would hardly get by itself. It is set with chmod,
    // which the umask does not affect.
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    ASSERT_TRUE(WritePrivateProfileString("a", "x", "1", file.c_str()));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(ProfileWrite, ALinkIsFollowedNotReplaced) {
    const std::string target = Path("real.ini");
    const std::string link = Path("link.ini");
    WriteBytes(target, "[a]\nx=1\n");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WritePrivateProfileString("a", "x", "2", link.c_str()));
    // Renaming a new file over the link's own name would have turned the link into a regular file
    // and left the target with the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "[a]\nx=2\n");
}

// Each failing write leaves the directory as it was: no new file, no temporary.
TEST_F(ProfileWrite, FailedWritesLeaveEverythingAsItWas) {
    const std::string plain = Path("plain");
    WriteBytes(plain, "[a]\nx=1\n");
    const std::string dirAsFile = Path("dir.ini");
    std::filesystem::create_directory(dirAsFile);
    const std::string huge = Path("huge.ini");
    WriteBytes(huge, "[a]\nx=1\n");
    // One byte over 16 MiB, the same size that the read tests expect to be refused.
    std::filesystem::resize_file(huge, 16 * 1024 * 1024 + 1);

    struct Failure {
        std::string file;
        const char* key;
        const char* value;
    };
    // The first three fail because of the file: a path that runs through a plain file, a
    // directory, and a file that is too large. The others fail because of their arguments. A line
    // break would split the value over two lines, and the key "x=y" would be read back as the key
    // "x" with the value "y=2". An empty key and an empty file name are refused too.
    for (const Failure& f : {Failure{plain + "/t.ini", "x", "2"}, Failure{dirAsFile, "x", "2"},
                             Failure{huge, "x", "2"}, Failure{plain, "x", "two\nlines"},
                             Failure{plain, "x=y", "2"}, Failure{plain, "", "2"}, Failure{"", "x", "2"}}) {
        SCOPED_TRACE(f.file + " " + f.key);
        EXPECT_FALSE(WritePrivateProfileString("a", f.key, f.value, f.file.c_str()));
        EXPECT_EQ(ReadBytes(plain), "[a]\nx=1\n");
        EXPECT_TRUE(std::filesystem::is_directory(dirAsFile));
        EXPECT_EQ(std::filesystem::file_size(huge), 16u * 1024 * 1024 + 1);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"dir.ini", "huge.ini", "plain"}));
    }
}

TEST_F(ProfileWrite, ReadOnlyDirectoryFailsForOrdinaryUsers) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    const std::string sub = Path("ro");
    std::filesystem::create_directory(sub);
    const std::string file = sub + "/t.ini";
    WriteBytes(file, "[a]\nx=1\n");
    // Without write permission on the directory no entry can be created or renamed in it, though
    // the file's own mode is unchanged. The mode goes back to 0700 afterwards so that the entries
    // can be removed again.
    ASSERT_EQ(::chmod(sub.c_str(), 0500), 0);
    EXPECT_FALSE(WritePrivateProfileString("a", "x", "2", file.c_str()));
    ::chmod(sub.c_str(), 0700);
    EXPECT_EQ(ReadBytes(file), "[a]\nx=1\n");
}

// Keeps the two variables that decide where the system profile lives and puts them back after each
// test, so the changed locations do not reach other tests in the same process.
class SystemProfile : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        // The expected paths below contain this title in lower case as the folder's name.
        kv::SetProgramTitle("Kestravoln");
        Save("XDG_CONFIG_HOME", savedXdg_);
        Save("HOME", savedHome_);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", savedXdg_);
        Restore("HOME", savedHome_);
        TempDir::TearDown();
    }

private:
    // A variable that is not set leaves saved empty, which differs from one set to an empty
    // string, so Restore knows to unset it. The text is copied because a later setenv may
    // invalidate the pointer from getenv.
    static void Save(const char* name, std::optional<std::string>& saved) {
        if (const char* v = std::getenv(name)) saved = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> savedXdg_;
    std::optional<std::string> savedHome_;
};

TEST_F(SystemProfile, MissingKeysGiveTheCallersDefaults) {
    ::setenv("XDG_CONFIG_HOME", Path("cfg").c_str(), 1);
    // Five bytes hold four characters and the terminator, enough for the short values used here.
    char buf[5];
    EXPECT_EQ(GetProfileString("windows", "load", "ab", buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(GetProfileInt("windows", "beep", 7), 7u);
}

TEST_F(SystemProfile, FirstWriteCreatesTheFileAndItsDirectory) {
    ::setenv("XDG_CONFIG_HOME", Path("cfg").c_str(), 1);
    // Neither cfg nor the folder below it exists yet, so this write has to create both. The next
    // one adds its key to the same section.
    ASSERT_TRUE(WriteProfileString("intl", "iTime", "1"));
    ASSERT_TRUE(WriteProfileString("intl", "s2359", "PM"));
    EXPECT_EQ(ReadBytes(Path("cfg/kestravoln/system.ini")), "[intl]\niTime=1\ns2359=PM\n");
    // Section and key are found regardless of case, as in files that are named by the caller.
    EXPECT_EQ(GetProfileInt("INTL", "itime", 0), 1u);
    char buf[5];
    GetProfileString("intl", "s2359", "pm", buf, sizeof buf);
    EXPECT_STREQ(buf, "PM");
}

TEST_F(SystemProfile, WithoutConfigHomeItLivesUnderHome) {
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", dir_.c_str(), 1);
    // With XDG_CONFIG_HOME unset the location becomes .config under HOME, which the test points at
    // its own directory to stay out of the user's real settings.
    ASSERT_TRUE(WriteProfileString("windows", "run", "/opt/a.exe"));
    EXPECT_EQ(ReadBytes(Path(".config/kestravoln/system.ini")), "[windows]\nrun=/opt/a.exe\n");
    char buf[255];
    // The result is the length of "/opt/a.exe", 10 characters without the terminator.
    EXPECT_EQ(GetProfileString("windows", "run", "", buf, 255), 10);
}

}  // namespace
