#include "platform/kernel/instance.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

class Instance : public TempDir {
protected:
    void SetUp() override {
        TempDir::SetUp();
        lock_ = Path("kestravoln.lock");
        kv::SetInstanceLockPath(lock_);
    }
    void TearDown() override {
        if (child_ > 0) Kill();
        kv::SetInstanceLockPath("");
        TempDir::TearDown();
    }

    // A copy that asks once, reports what it saw, then runs until killed.
    bool StartChild() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return false;
        child_ = ::fork();
        if (child_ == 0) {
            // Forget the descriptor inherited from this process: a copy opens its own.
            kv::SetInstanceLockPath(lock_);
            const char answer = kv::AnotherInstanceRunning() ? 'y' : 'n';
            if (::write(pipeFds[1], &answer, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(pipeFds[1]);
        char answer = 0;
        const bool ok = ::read(pipeFds[0], &answer, 1) == 1;
        ::close(pipeFds[0]);
        childSawAnother_ = answer == 'y';
        return ok;
    }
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
    EXPECT_FALSE(kv::AnotherInstanceRunning()) << "the holder asked again";
    ASSERT_TRUE(StartChild());
    EXPECT_TRUE(childSawAnother_);
}

TEST_F(Instance, LockFileIsPrivateAndNoLinkIsFollowed) {
    EXPECT_FALSE(kv::AnotherInstanceRunning());
    struct stat st;
    ASSERT_EQ(::stat(lock_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string link = Path("link.lock");
    const std::string target = Path("elsewhere");
    std::filesystem::create_symlink(target, link);
    kv::SetInstanceLockPath(link);
    EXPECT_FALSE(kv::AnotherInstanceRunning());
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
