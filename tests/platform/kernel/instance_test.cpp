// The single-instance lock: a running copy seen, a crashed one not, a private
// file, its fallback folder.
#include "platform/kernel/instance.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../desktop/env_guard.h"
#include "platform/kernel/program_name.h"
#include "support/temp_dir.h"

namespace {

class Instance : public TempDir {
protected:
    // The base class goes first, since Path needs the temporary directory.
    void SetUp() override {
        TempDir::SetUp();
        kv::SetProgramTitle("Kestravoln");
        lock_ = Path("kestravoln.lock");
        kv::SetInstanceLockPath(lock_);
    }
    void TearDown() override {
        // The child would otherwise pause forever. The test for a positive id also matters because
        // kill with -1 signals every process the user may signal.
        if (child_ > 0) Kill();
        kv::SetInstanceLockPath("");
        TempDir::TearDown();
    }

    // A copy that asks once, reports what it saw, then runs until killed.
    bool StartChild() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return false;
        // If fork fails, child_ is -1 and no other process holds the pipe, so the read below meets
        // the end of the pipe and the method returns false.
        child_ = ::fork();
        if (child_ == 0) {
            // Forget the descriptor inherited from this process: a copy opens its own.
            kv::SetInstanceLockPath(lock_);
            const char answer = kv::AnotherInstanceRunning() ? 'y' : 'n';
            // _exit skips the exit handlers and buffered output that the child copied from the
            // test process.
            if (::write(pipeFds[1], &answer, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(pipeFds[1]);
        char answer = 0;
        // Blocks until the child has asked, so the lock is already decided when StartChild
        // returns. The write end was closed above; otherwise a child that died early would leave
        // this read waiting forever.
        const bool ok = ::read(pipeFds[0], &answer, 1) == 1;
        ::close(pipeFds[0]);
        childSawAnother_ = answer == 'y';
        return ok;
    }
    // SIGKILL gives the child no chance to clean up, as in a crash. Waiting for it ensures that it
    // is gone, along with its hold on the lock, before the next check.
    void Kill() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

    std::string lock_;
    pid_t child_ = -1;
    bool childSawAnother_ = false;
};

TEST_F(Instance, ARunningCopyIsSeen) {
    ASSERT_TRUE(StartChild());
    EXPECT_FALSE(childSawAnother_);
    EXPECT_TRUE(kv::AnotherInstanceRunning());
}

TEST_F(Instance, ACrashedCopyDoesNotBlockAndTheNextHoldsTheLock) {
    ASSERT_TRUE(StartChild());
    Kill();
    EXPECT_FALSE(kv::AnotherInstanceRunning());
    // A process that holds the lock must not mistake itself for another copy.
    EXPECT_FALSE(kv::AnotherInstanceRunning()) << "the holder asked again";
    // The roles are now swapped: the parent took the lock above, so the new child must see it.
    ASSERT_TRUE(StartChild());
    EXPECT_TRUE(childSawAnother_);
}

TEST_F(Instance, LockFileIsPrivateAndNoLinkIsFollowed) {
    EXPECT_FALSE(kv::AnotherInstanceRunning());
    struct stat st;
    ASSERT_EQ(::stat(lock_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The link's target does not exist, so opening through the link with creation would make the
    // file appear there.
    const std::string link = Path("link.lock");
    const std::string target = Path("elsewhere");
    std::filesystem::create_symlink(target, link);
    kv::SetInstanceLockPath(link);
    EXPECT_TRUE(kv::AnotherInstanceRunning()) << "a lock that cannot be taken lets no copy run unseen";
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Where the lock lives when the runtime directory is missing or not the
// user's alone, and what happens when no place is left.
TEST_F(Instance, TheLockFallsBackToAPrivateCacheFolderAndNeverFailsOpen) {
    EnvGuard env{"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};
    const std::string runtime = Path("runtime"), open = Path("open"), cache = Path("cache");
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    // The mode is set with a separate chmod because the umask may remove bits from a newly created
    // directory.
    std::filesystem::create_directory(open);
    ::chmod(open.c_str(), 0777);
    std::filesystem::create_directory(Path("blocked"));
    // A directory already has the lock file's name, so no lock file can be opened there.
    std::filesystem::create_directory(Path("blocked/kestravoln.lock"));
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const std::string fallback = cache + "/kestravoln/kestravoln.lock";
    struct Case {
        const char* name;
        const char* runtimeDir;  // null: unset
        std::string lockedAt;
    } cases[] = {
        {"private runtime directory", "runtime", runtime + "/kestravoln.lock"},
        {"no runtime directory", nullptr, fallback},
        {"a runtime directory others may write", "open", fallback},
        {"a folder at the lock's place", "blocked", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtimeDir)
            ::setenv("XDG_RUNTIME_DIR", Path(c.runtimeDir).c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // StartChild hands lock_ to the child, so it must be empty as well or the child would use
        // the fixture's path.
        lock_ = "";  // the usual places, in the child too
        kv::SetInstanceLockPath("");
        ASSERT_TRUE(StartChild());
        EXPECT_FALSE(childSawAnother_);
        EXPECT_TRUE(kv::AnotherInstanceRunning()) << "the second copy sees the first";
        struct stat st;
        EXPECT_EQ(::stat(c.lockedAt.c_str(), &st), 0);
        // Three of the cases share the fallback file, so each child has to release it before the
        // next case starts.
        Kill();
    }
    struct stat st;
    // The test never created this folder itself; its mode is the one the program chose.
    ASSERT_EQ(::stat((cache + "/kestravoln").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // No private place at all: the program does not start.
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    std::filesystem::remove_all(cache);
    // A plain file in place of the cache directory prevents any folder from being made below it,
    // and the runtime directory is the one open to others, so both places fail.
    std::ofstream(cache) << "a file where the cache folder should be";
    kv::SetInstanceLockPath("");
    EXPECT_TRUE(kv::AnotherInstanceRunning());
}

}  // namespace
