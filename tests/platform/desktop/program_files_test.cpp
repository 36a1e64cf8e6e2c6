// Where the program's files go: beside it, per user for a read-only or system-
// wide folder, and stale temporaries removed.
#include "platform/kernel/program_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/program_name.h"
#include "platform/desktop/child_output.h"
#include "platform/desktop/env_guard.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A program folder with a shipped settings file, and a home for the user.
class ProgramFiles : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        // Others need the execute bit on the outer directory, or the child running as nobody could
        // not reach the folders in it.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        program_ = Path("prog");
        fs::create_directory(program_);
        WriteBytes(Ini(), "[Kestravoln]\neHour=3\n");
        fs::create_directory(Path("home"));
        ::setenv("XDG_DATA_HOME", Path("home/data").c_str(), 1);
        kv::SetExecutablePath(program_ + "/kestravo.exe");
        kv::SetProgramTitle("Kestravoln");
    }
    void TearDown() override {
        kv::SetExecutablePath("");
        fs::permissions(program_, fs::perms::owner_all);
        TempDir::TearDown();
    }

    std::string Ini() const { return program_ + "/kestravo.ini"; }
    std::string UserCopy(const std::string& name) const { return Path("home/data/kestravoln/" + name); }

    // Runs f where the program folder is really not writable: as root,
    // whom permission bits do not stop, in a child that becomes nobody;
    // otherwise here, with the folder's write bits taken away.
    Lines WithReadOnlyProgramFolder(const std::function<Lines()>& f) {
        fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() != 0) return f();
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) return {"no user nobody"};
        // The child must be able to create the data folder under home once it is no longer root.
        if (::chown(Path("home").c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return {"chown failed"};
        int out[2];
        if (::pipe(out) != 0) return {"pipe failed"};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            std::string text;
            // The group goes first: after setuid the process no longer has the right to change it.
            if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                text = "setuid failed\n";
            else
                for (const std::string& line : f()) text += line + "\n";
            // The child's memory is separate, so the findings of f have to travel through the
            // pipe. _exit then ends the child without running the parent's exit handlers a second
            // time.
            const ssize_t n = ::write(out[1], text.data(), text.size());
            ::_exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        ::close(out[1]);
        const std::string text = ChildOutput(pid, out[0]).second;
        Lines lines;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    EnvGuard env_{"XDG_DATA_HOME", "HOME"};
    std::string program_;
};

// The default "-" makes a missing key visible in the result.
std::string Value(const char* key, const std::string& file) {
    char buf[64];
    GetPrivateProfileString("Kestravoln", key, "-", buf, sizeof buf, file.c_str());
    return buf;
}

// A copy killed in a save leaves its temporary; the next copy's first look at
// the program's folders removes it, whichever file it was for.
TEST_F(ProgramFiles, TheFirstLookRemovesTemporariesOfDeadCopies) {
    const std::string dead = std::to_string(kvtest::DeadProcess());
    fs::create_directories(Path("home/data/kestravoln"));
    const std::vector<std::string> stale = {program_ + "/.active01.txt.tmp-" + dead + "-0",
                                            UserCopy(".kestravo.ini.tmp-" + dead + "-3")};
    // These stay: the first carries the id of a running process, the second has no leading dot or
    // process id, the third has no file name before .tmp-.
    const std::vector<std::string> kept = {program_ + "/.notes.tmp-" + std::to_string(::getpid()) + "-0",
                                           program_ + "/active01.txt.tmp", program_ + "/.tmp-" + dead + "-0"};
    for (const std::string& f : stale) WriteBytes(f, "half");
    for (const std::string& f : kept) WriteBytes(f, "other");
    // This first lookup triggers the sweep, which takes in the per-user folder although the answer
    // is the shipped file.
    EXPECT_EQ(kv::ResolveProgramFile(Ini(), false), Ini());
    for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(ProgramFiles, WritableProgramFolderKeepsTheFilesBesideTheProgram) {
    ASSERT_EQ(::access(program_.c_str(), W_OK), 0);
    EXPECT_EQ(kv::ResolveProgramFile(Ini(), true), Ini());
    ASSERT_TRUE(WritePrivateProfileString("Kestravoln", "start", "0", Ini().c_str()));
    EXPECT_EQ(ReadBytes(Ini()), "[Kestravoln]\neHour=3\nstart=0\n");
    EXPECT_FALSE(fs::exists(Path("home/data")));
}

TEST_F(ProgramFiles, ReadOnlyProgramFolderKeepsTheUsersFilesPerUser) {
    const Lines seen = WithReadOnlyProgramFolder([&] {
        Lines l;
        l.push_back("writable " + std::to_string(::access(program_.c_str(), W_OK) == 0));
        // Order matters: before the first write the lookup gives the shipped file, afterwards the
        // user's copy.
        l.push_back("read " + kv::ResolveProgramFile(Ini(), false));
        l.push_back("shipped " + Value("eHour", Ini()));
        l.push_back("write " + std::to_string(WritePrivateProfileString("Kestravoln", "start", "0", Ini().c_str())));
        // Two values run together: eHour 3 from the shipped settings and start 0 from the write,
        // hence 30.
        l.push_back("both " + Value("eHour", Ini()) + Value("start", Ini()));
        l.push_back("read " + kv::ResolveProgramFile(Ini(), false));
        // With true the lookup names the per-user path but creates no file there, as the last
        // check of this test confirms.
        l.push_back("report " + kv::ResolveProgramFile(program_ + "/active01.txt", true));
        // A name of ? and a path outside the program folder both come back unchanged.
        l.push_back("cut " + kv::ResolveProgramFile(program_ + "/?", true));
        l.push_back("elsewhere " + kv::ResolveProgramFile(Path("home/other.ini"), true));
        return l;
    });
    EXPECT_EQ(seen, (Lines{"writable 0", "read " + Ini(), "shipped 3", "write 1", "both 30",
                           "read " + UserCopy("kestravo.ini"), "report " + UserCopy("active01.txt"),
                           "cut " + program_ + "/?", "elsewhere " + Path("home/other.ini")}));
    EXPECT_EQ(ReadBytes(Ini()), "[Kestravoln]\neHour=3\n");
    // The copy starts from the shipped contents, so eHour is kept beside the new key.
    EXPECT_EQ(ReadBytes(UserCopy("kestravo.ini")), "[Kestravoln]\neHour=3\nstart=0\n");
    EXPECT_FALSE(fs::exists(UserCopy("active01.txt")));
}

// The files a burst of reads resolved stand until the program waits: a copy
// another of the user's programs made meanwhile is read from the next burst.
TEST_F(ProgramFiles, AUserCopyMadeBetweenBurstsIsReadInTheNext) {
    const Lines seen = WithReadOnlyProgramFolder([&] {
        Lines l{"shipped " + Value("eHour", Ini())};
        fs::create_directories(Path("home/data/kestravoln"));
        WriteBytes(UserCopy("kestravo.ini"), "[Kestravoln]\neHour=5\n");
        l.push_back("same burst " + Value("eHour", Ini()));
        profile::ForgetReads();
        l.push_back("next burst " + Value("eHour", Ini()));
        return l;
    });
    EXPECT_EQ(seen, (Lines{"shipped 3", "same burst 3", "next burst 5"}));
}

// Root may write anywhere, yet a folder of a system-wide install, or one that
// belongs to another user, gets no files from running the program.
TEST_F(ProgramFiles, ASystemInstallsFolderIsNeverWrittenEvenByRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, who can write the folder";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const struct {
        const char* what;
        bool installed;
        bool othersFolder;
    } cases[] = {{"the installed program folder", true, false}, {"another user's folder", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's copy, so the check that asking creates nothing starts from an
        // absent folder.
        fs::remove_all(Path("home/data"));
        kv::SetInstalledProgramDirectory(c.installed ? program_ : "");
        // In the installed case root owns the folder, so the registered directory has to rule it
        // out; in the other case nothing is registered and the owner has to.
        ASSERT_EQ(::chown(program_.c_str(), c.othersFolder ? nobody->pw_uid : 0, 0), 0);
        EXPECT_EQ(kv::ProgramFileWritePath(program_ + "/active01.txt"), UserCopy("active01.txt"));
        EXPECT_FALSE(fs::exists(Path("home/data"))) << "asking creates nothing";
        ASSERT_TRUE(WritePrivateProfileString("Kestravoln", "start", "0", Ini().c_str()));
        EXPECT_EQ(ReadBytes(Ini()), "[Kestravoln]\neHour=3\n");
        EXPECT_EQ(ReadBytes(UserCopy("kestravo.ini")), "[Kestravoln]\neHour=3\nstart=0\n");
    }
    kv::SetInstalledProgramDirectory("");
    ASSERT_EQ(::chown(program_.c_str(), 0, 0), 0);
}

TEST_F(ProgramFiles, PerUserFolderFollowsDataHome) {
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(kv::PerUserProgramDirectory(), "/data/kestravoln");
    EXPECT_EQ(kv::PerUserModulesDirectory(), "/data/kestravoln/modules");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(kv::PerUserProgramDirectory(), "/home/u/.local/share/kestravoln");
}

}  // namespace
