// Reading list properties and sending root messages, on an X server of the
// test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/backend/x11/wm_io.h"

namespace {

// Xvfb picks a free display and writes its number on a pipe.
class Server : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            // Its words on each display it finds taken are no test's concern.
            if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    static void TearDownTestSuite() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = 0;
    }
    void SetUp() override {
        ASSERT_FALSE(display_.empty()) << "no Xvfb";
        dpy_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(dpy_, nullptr);
        root_ = DefaultRootWindow(dpy_);
        w_ = XCreateSimpleWindow(dpy_, root_, 0, 0, 8, 8, 0, 0, 0);
    }
    void TearDown() override {
        if (dpy_) XCloseDisplay(dpy_);
    }
    Atom Intern(const char* name) { return XInternAtom(dpy_, name, False); }

    static inline pid_t server_ = 0;
    static inline std::string display_;
    Display* dpy_ = nullptr;
    Window root_ = 0, w_ = 0;
};

TEST_F(Server, OnlyAListOfTheAskedTypeAndFormat32IsRead) {
    const Atom list = Intern("KV_TEST_LIST");
    const struct {
        const char* what;
        Atom type;
        int format;
        std::vector<unsigned long> items;  // each item as the property holds it
        long most;
        std::vector<unsigned long> read;
    } cases[] = {
        {"items and their full 32 bits", XA_CARDINAL, 32, {1, 2, 0xFFFFFFFFul}, 64, {1, 2, 0xFFFFFFFFul}},
        {"shorter than asked", XA_CARDINAL, 32, {5}, 2, {5}},
        {"longer than asked", XA_CARDINAL, 32, {5, 6, 7}, 2, {5, 6}},
        {"empty", XA_CARDINAL, 32, {}, 64, {}},
        {"another type", XA_ATOM, 32, {5}, 64, {}},
        {"format 8", XA_CARDINAL, 8, {5, 6, 7, 8}, 64, {}},
        {"format 16", XA_CARDINAL, 16, {5, 6}, 64, {}},
    };
    for (const auto& c : cases) {
        // Xlib takes format 32 as longs, 16 as shorts and 8 as chars.
        std::vector<long> longs(c.items.begin(), c.items.end());
        std::vector<short> shorts(c.items.begin(), c.items.end());
        std::vector<unsigned char> chars(c.items.begin(), c.items.end());
        const unsigned char* data = c.format == 32   ? reinterpret_cast<const unsigned char*>(longs.data())
                                    : c.format == 16 ? reinterpret_cast<const unsigned char*>(shorts.data())
                                                     : chars.data();
        XChangeProperty(dpy_, w_, list, c.type, c.format, PropModeReplace, data, static_cast<int>(c.items.size()));
        EXPECT_EQ(x11::ReadLongs(dpy_, w_, list, XA_CARDINAL, c.most), c.read) << c.what;
    }
    EXPECT_TRUE(x11::ReadLongs(dpy_, w_, Intern("KV_TEST_ABSENT"), XA_CARDINAL, 64).empty()) << "absent";
}

// The window manager selects the root's substructure redirect and so hears it.
TEST_F(Server, ARootMessageReachesTheWindowManager) {
    Display* wm = XOpenDisplay(display_.c_str());
    ASSERT_NE(wm, nullptr);
    XSelectInput(wm, DefaultRootWindow(wm), SubstructureRedirectMask);
    XSync(wm, False);
    const Atom type = Intern("_NET_WM_STATE");
    x11::SendRootMessage(dpy_, root_, w_, type, {1, 2, 0, 1, 0});
    XSync(dpy_, False);
    XEvent e{};
    pollfd p{ConnectionNumber(wm), POLLIN, 0};
    while (!XPending(wm) && poll(&p, 1, 5000) > 0) {}
    ASSERT_TRUE(XPending(wm));
    XNextEvent(wm, &e);
    EXPECT_EQ(e.type, ClientMessage);
    EXPECT_EQ(e.xclient.window, w_);
    EXPECT_EQ(e.xclient.message_type, type);
    EXPECT_EQ(e.xclient.format, 32);
    EXPECT_EQ(std::vector<long>(e.xclient.data.l, e.xclient.data.l + 5), (std::vector<long>{1, 2, 0, 1, 0}));
    XCloseDisplay(wm);
}

}  // namespace
