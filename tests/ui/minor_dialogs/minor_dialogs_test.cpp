// The About and Ergonomics dialogs: their answers and what they draw.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands.h"
#include "app/main_window.h"
#include "exercises/player.h"
#include "platform/gdi/surface.h"
#include "resources/settings.h"
#include "support/modal_script.h"
#include "support/program.h"
#include "ui/minor_dialogs.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kGray = 0x808080, kLight = 0xC0C0C0, kWhite = 0xFFFFFF;

class MinorDialogs : public ::testing::Test {
protected:
    kvtest::Program p{"[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0};
    // Built from p, so it must be declared after it: members are constructed in order and
    // destroyed in reverse.
    kvtest::ModalScript s{p.desk()};

    static HWND Dlg() { return GetActiveWindow(); }
    uint32_t Px(int x, int y) const { return s.Pixel(Dlg(), x, y); }
    static RECT ClientRectOf(HWND ctl) {
        RECT r;
        GetWindowRect(ctl, &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(GetParent(ctl), &tl);
        ScreenToClient(GetParent(ctl), &br);
        return RECT{tl.x, tl.y, br.x, br.y};
    }
    // A sunken one-pixel frame on r: gray top and left, white bottom and right.
    void ExpectSunkenFrame(const RECT& r) const {
        // The top right and bottom left corners are left out of all four loops, as each lies on a
        // gray and a white edge.
        for (int x = r.left; x < r.right - 1; ++x) EXPECT_EQ(Px(x, r.top), kGray) << "top at " << x;
        for (int y = r.top; y < r.bottom - 1; ++y) EXPECT_EQ(Px(r.left, y), kGray) << "left at " << y;
        for (int x = r.left + 1; x < r.right; ++x) EXPECT_EQ(Px(x, r.bottom - 1), kWhite) << "bottom at " << x;
        for (int y = r.top + 1; y < r.bottom; ++y) EXPECT_EQ(Px(r.right - 1, y), kWhite) << "right at " << y;
    }
};

struct Ending {
    const char* how;
    bool click;  // the OK button, else a key
    UINT vk;
    int result;
};

TEST_F(MinorDialogs, AboutEndsWithOneByOkAndZeroByEscape) {
    for (const Ending& e : {Ending{"OK button", true, 0, 1}, Ending{"Enter", false, VK_RETURN, 1},
                            Ending{"Escape", false, VK_ESCAPE, 0}}) {
        // The step captures e by reference, which holds because DialogBox runs it within the same
        // pass of the loop.
        s.Then([&] {
            EXPECT_TRUE(IsWindowVisible(Dlg()));
            if (e.click)
                s.Click(GetDlgItem(Dlg(), IDOK), 5, 5);
            else
                s.Key(e.vk);
        });
        EXPECT_EQ(DialogBox(hInst, "About", p.main(), ABOUTDLGPROC), e.result) << e.how;
    }
}

TEST_F(MinorDialogs, AboutFramesTheWarningAndTheOkButton) {
    s.Then([&] {
        HWND dlg = Dlg();
        EXPECT_EQ(kvtest::ModalScript::Text(dlg, ABOUT_VERSION), "Kestravoln Version 2.0");
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, ABOUT_PANEL))) << "the marker is never shown";
        RECT marker = ClientRectOf(GetDlgItem(dlg, ABOUT_PANEL));
        // The drawn panel is larger than the hidden marker: a marker at (10, 20) puts the frame's
        // corner at (6, 14), while right and bottom agree.
        RECT panel{marker.left - 4, marker.top - 6, marker.right, marker.bottom};
        ExpectSunkenFrame(panel);
        for (int id : {ABOUT_WARNING1, ABOUT_WARNING2, IDOK}) {
            RECT c = ClientRectOf(GetDlgItem(dlg, id));
            // Strict bounds keep the controls off the frame: if panel.right is 100, the white line
            // is column 99, and c.right of at most 99 ends the control at column 98.
            EXPECT_GT(c.left, panel.left) << id;
            EXPECT_GT(c.top, panel.top) << id;
            EXPECT_LT(c.right, panel.right) << id;
            EXPECT_LT(c.bottom, panel.bottom) << id;
        }
        RECT version = ClientRectOf(GetDlgItem(dlg, ABOUT_VERSION));
        EXPECT_LT(version.bottom, panel.top) << "the version stands above the panel";
        EXPECT_EQ(Px(panel.left - 2, panel.top + 10), kLight) << "light gray outside";
        EXPECT_EQ(Px(panel.left + 2, panel.top + 2), kLight) << "and inside";
        s.Key(VK_ESCAPE);
    });
    SendMessage(p.main(), WM_COMMAND, IDM_ABOUT, 0);
}

TEST_F(MinorDialogs, ErgonomicsEndsWithZeroEitherWay) {
    // OK gives 0 here too, unlike in the About dialog, so the result does not tell the two endings
    // apart.
    for (const Ending& e : {Ending{"OK button", true, 0, 0}, Ending{"Escape", false, VK_ESCAPE, 0}}) {
        s.Then([&] {
            if (e.click)
                s.Click(GetDlgItem(Dlg(), IDOK), 5, 5);
            else
                s.Key(e.vk);
        });
        EXPECT_EQ(DialogBox(hInst, "Posture", p.main(), POSTUREDLGPROC), e.result) << e.how;
    }
}

TEST_F(MinorDialogs, ErgonomicsDrawsThePictureInItsFrameAtEveryPaint) {
    gdi::LiveCounts before{};
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(kvtest::ModalScript::Title(Dlg()), "Ergonomics");
        ExpectSunkenFrame(RECT{5, 5, 503, 303});
        std::set<uint32_t> colours;
        int black = 0;
        // Starts just inside the frame lines and covers 496 x 296 pixels, so the frame's gray and
        // white stay out of the set.
        for (int y = 6; y < 302; ++y)
            for (int x = 6; x < 502; ++x) {
                colours.insert(Px(x, y));
                black += Px(x, y) == kBlack;
            }
        EXPECT_EQ(colours, (std::set<uint32_t>{kBlack, kLight})) << "one bit per pixel, shown black on light gray";
        EXPECT_GT(black, 2000) << "a line drawing";
        RECT ok = ClientRectOf(GetDlgItem(Dlg(), IDOK));
        EXPECT_GE(ok.top, 303) << "the OK button below the picture";
    };
    s.Then([&] {
        check("first paint");
        // Counted once the first paint is done, so what opening the dialog created is in both
        // counts. The invalidation then brings on the second paint.
        before = gdi::LiveObjects();
        InvalidateRect(Dlg(), nullptr, TRUE);
    });
    s.Then([&] {
        check("repaint");
        gdi::LiveCounts after = gdi::LiveObjects();
        EXPECT_EQ(after.bitmaps, before.bitmaps) << "the picture is released after each paint";
        EXPECT_EQ(after.dcs, before.dcs);
        s.Key(VK_RETURN);
    });
    SendMessage(p.main(), WM_COMMAND, IDM_ERGONOMICS, 0);
}

TEST(MinorDialogsModal, EachDialogSetsModalOpenWhileItRuns) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0);
    kvtest::ModalScript s(p.desk());
    for (WPARAM command : {IDM_ABOUT, IDM_ERGONOMICS}) {
        s.Then([&] {
            // Read while the dialog is open; once SendMessage returns, the dialog is closed and
            // the flag must be 0 again.
            EXPECT_EQ(modalOpen, 1) << command;
            s.Key(VK_ESCAPE);
        });
        SendMessage(p.main(), WM_COMMAND, command, 0);
        EXPECT_EQ(modalOpen, 0) << command;
    }
}

}  // namespace
