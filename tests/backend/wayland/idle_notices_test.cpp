// The compositor's idle notices against a real compositor: sway on its
// headless backend (org_kde_kwin_idle), with wtype for the user's keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/backend/wayland/idle_notices.h"
#include "support/temp_dir.h"

namespace {

uint64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class Sway : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string rt = folder_.path().string();
        // sway refuses to run as root: then it runs as nobody, in a folder
        // that user owns.
        uid_t uid = getuid();
        if (uid == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            uid = nobody->pw_uid;
            ASSERT_EQ(chown(rt.c_str(), uid, nobody->pw_gid), 0);
        }
        std::ofstream(rt + "/config") << "output HEADLESS-1 resolution 640x480\nxwayland disable\n";
        sway_ = fork();
        if (sway_ == 0) {
            if (getuid() == 0 && (setgid(getpwnam("nobody")->pw_gid) != 0 || setuid(uid) != 0)) _exit(126);
            setenv("XDG_RUNTIME_DIR", rt.c_str(), 1);
            setenv("HOME", rt.c_str(), 1);
            setenv("WLR_BACKENDS", "headless", 1);
            setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
            setenv("WLR_RENDERER", "pixman", 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("DISPLAY");
            const std::string log = rt + "/sway.log";
            if (!freopen(log.c_str(), "w", stderr)) _exit(125);
            execlp("sway", "sway", "-c", (rt + "/config").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && socket_.empty(); ++i) {
            for (const auto& e : std::filesystem::directory_iterator(folder_.path()))
                if (e.path().filename().string().starts_with("wayland-") && e.is_socket()) socket_ = e.path().string();
            if (socket_.empty()) usleep(10000);
        }
        ASSERT_FALSE(socket_.empty()) << "sway did not start";
    }
    void TearDown() override { Stop(); }
    void Stop() {
        if (sway_ <= 0) return;
        kill(sway_, SIGTERM);
        waitpid(sway_, nullptr, 0);
        sway_ = 0;
    }
    // The poll loop as the backend runs it, until pred holds or 5 s pass.
    bool RunUntil(wayland::IdleNotices& n, const std::function<bool()>& pred) {
        for (int i = 0; i < 500 && !pred(); ++i) {
            pollfd p{n.Fd(), n.Events(), 0};
            if (p.fd < 0) break;
            poll(&p, 1, 10);
            if (p.revents) n.Process(p.revents & (POLLIN | POLLHUP | POLLERR));
        }
        return pred();
    }
    void Type(const char* text) {
        const std::string command = "WAYLAND_DISPLAY=" + socket_ + " wtype " + text;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    TempFolder folder_;
    pid_t sway_ = 0;
    std::string socket_;
};

TEST_F(Sway, NoticesProveIdleTimeAtTheirMarksAndTheUsersKeysEndIt) {
    wayland::IdleNotices n(SteadyMs);
    ASSERT_TRUE(n.Open(socket_.c_str()));
    const uint64_t marks[] = {200, 700};
    n.Watch(marks);
    ASSERT_TRUE(RunUntil(n, [&] { return n.IdleMs().has_value(); })) << "no idle protocol seen";
    EXPECT_LT(*n.IdleMs(), 200u) << "a new watch counts from its creation";
    const uint64_t watched = SteadyMs();
    ASSERT_TRUE(RunUntil(n, [&] { return n.IdleMs().value_or(0) >= 700; }));
    EXPECT_GE(SteadyMs() - watched, 650u) << "not before the mark's time";
    Type("k");
    ASSERT_TRUE(RunUntil(n, [&] { return n.IdleMs() == 0u; })) << "the key ends the idle time";
    ASSERT_TRUE(RunUntil(n, [&] { return n.IdleMs().value_or(0) >= 200; })) << "and a new one starts";
    EXPECT_LT(*n.IdleMs(), 700u);
}

TEST_F(Sway, ACompositorThatGoesAwayLeavesNoAnswer) {
    wayland::IdleNotices n(SteadyMs);
    ASSERT_TRUE(n.Open(socket_.c_str()));
    const uint64_t marks[] = {1000};
    n.Watch(marks);
    ASSERT_TRUE(RunUntil(n, [&] { return n.IdleMs().has_value(); }));
    Stop();
    ASSERT_TRUE(RunUntil(n, [&] { return n.Fd() < 0; })) << "the broken connection is dropped";
    EXPECT_FALSE(n.IdleMs().has_value());
}

TEST(Wayland, NoCompositorIsNoConnection) {
    wayland::IdleNotices n(SteadyMs);
    EXPECT_FALSE(n.Open("/nonexistent/wayland-0"));
    EXPECT_EQ(n.Fd(), -1);
    EXPECT_FALSE(n.IdleMs().has_value());
}

}  // namespace
