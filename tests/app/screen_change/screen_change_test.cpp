// Windows kept on a screen that changes size: moved as little as it takes, laid
// out again now or at the next restore.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "platform/user/on_screen.h"
#include "support/modal_script.h"
#include "support/program.h"

namespace {

TEST(KeptOnScreen, MovesAsLittleAsItTakes) {
    struct Case {
        RECT r, expected;
    };
    const SIZE screen{640, 480};
    for (const Case& c : {Case{{10, 10, 110, 60}, {10, 10, 110, 60}}, Case{{600, 400, 700, 500}, {540, 380, 640, 480}},
                          Case{{-30, -5, 70, 45}, {0, 0, 100, 50}}, Case{{210, 132, 1063, 904}, {0, 0, 853, 772}}}) {
        const RECT kept = user::KeptOnScreen(c.r, screen);
        EXPECT_EQ(kept.left, c.expected.left) << c.r.left << "," << c.r.top;
        EXPECT_EQ(kept.top, c.expected.top) << c.r.left << "," << c.r.top;
        EXPECT_EQ(kept.right, c.expected.right) << c.r.left << "," << c.r.top;
        EXPECT_EQ(kept.bottom, c.expected.bottom) << c.r.left << "," << c.r.top;
    }
}

bool Inside(const RECT& r, const RECT& in) {
    return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
}

void ChangeScreen(kvtest::Program& p, int w, int h) {
    p.desk().SetScreenSize(w, h);
    p.desk().Inject({.kind = backend::Event::Kind::ScreenChanged});
    p.Run(100);
}

// The window and its seven buttons lie on the screen, laid out as at start
// on a screen of that size.
void ExpectLaidOutFor(HWND main, int w, int h) {
    RECT window;
    GetWindowRect(main, &window);
    const Placement p = MainWindowPlacement();
    EXPECT_EQ(window.left, p.x);
    EXPECT_EQ(window.top, p.y);
    EXPECT_EQ(window.right - window.left, p.width);
    EXPECT_TRUE(Inside(window, RECT{0, 0, w, h})) << window.left << "," << window.top << " " << window.right << ","
                                                  << window.bottom;
    RECT client;
    GetClientRect(main, &client);
    for (int i = 1; i <= 7; ++i) {
        RECT button;
        GetWindowRect(hwndButtons[i], &button);
        EXPECT_TRUE(Inside(button, RECT{0, 0, w, h})) << "button " << i;
        EXPECT_EQ(button.right - button.left, client.right / 8) << "button " << i;
    }
    EXPECT_EQ(rcPicture.right, client.right - 3) << "the picture 3 pixels from the right edge";
}

// Shown during a break when the resolution drops, the window once stayed
// 853 x 772 at 210,132, its buttons off the screen.
TEST(ScreenChange, AShownWindowIsLaidOutForTheNewScreenAtOnce) {
    kvtest::Program p{"[Kestravoln]\nstart=0\n", 10, 0, 0, 1280, 1024};
    ASSERT_FALSE(IsIconic(p.main()));
    for (const SIZE s : {SIZE{1024, 768}, SIZE{640, 480}, SIZE{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(s.cx) + "x" + std::to_string(s.cy));
        ChangeScreen(p, s.cx, s.cy);
        ExpectLaidOutFor(p.main(), s.cx, s.cy);
    }
}

TEST(ScreenChange, AMinimizedWindowIsLaidOutAtItsNextRestore) {
    kvtest::Program p{"[Kestravoln]\nstart=1\n", 10, 0, 0, 1280, 1024};
    ASSERT_TRUE(IsIconic(p.main()));
    RECT before, window;
    GetWindowRect(p.main(), &before);
    ChangeScreen(p, 640, 480);
    GetWindowRect(p.main(), &window);
    EXPECT_EQ(window.right - window.left, before.right - before.left) << "not before the restore";
    SendMessage(p.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
    p.Run(100);
    ExpectLaidOutFor(p.main(), 640, 480);
}

TEST(ScreenChange, ADialogIsKeptOnTheScreen) {
    kvtest::Program p{"[Kestravoln]\nstart=0\n", 10, 0, 0, 1280, 1024};
    kvtest::ModalScript script(p.desk());
    script.Then([&] {
        HWND dlg = kvtest::ModalScript::Top();
        MoveWindow(dlg, 1000, 900, 200, 100, TRUE);
        p.desk().SetScreenSize(640, 480);
        p.desk().Inject({.kind = backend::Event::Kind::ScreenChanged});
    });
    script.Then([&] {
        RECT r;
        GetWindowRect(kvtest::ModalScript::Top(), &r);
        EXPECT_TRUE(Inside(r, RECT{0, 0, 640, 480})) << r.left << "," << r.top;
        SendMessage(kvtest::ModalScript::Top(), WM_COMMAND, IDOK, 0);
    });
    SendMessage(p.main(), WM_COMMAND, 3, 0);  // About
    script.ExpectDone();
}

}  // namespace
