// Mouse and keys routed to windows: the window under the pointer, capture,
// disabled windows, the focus.
#include "platform/windowing/desk.h"

namespace {

class Input : public Desk {
protected:
    void SetUp() override {
        Desk::SetUp();
        HMENU bar = CreateMenu();
        AppendMenu(bar, MF_STRING, 108, "&Snooze");
        hwnd = Top(bar);
        child = Child(hwnd, 101, RECT{10, 20, 60, 50});
        // Click takes window coordinates that include the menu bar, so tests add barHeight to
        // reach a client point: barHeight + 25 is client y 25.
        barHeight = GetSystemMetrics(SM_CYMENU);
        seen.clear();
    }
    std::vector<Seen> Clicks() const { return Of(WM_LBUTTONDOWN); }
    HWND hwnd = nullptr, child = nullptr;
    int barHeight = 0;
};

TEST_F(Input, AClickReachesTheWindowUnderThePointer) {
    Click(hwnd, 15, barHeight + 25);  // inside the child
    Click(hwnd, 100, barHeight + 100);  // the parent's client area
    headless::RunFor(5);
    std::vector<Seen> c = Clicks();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].hwnd, child);
    // lParam is relative to the receiving window: client (15, 25) minus the child's origin (10,
    // 20) gives (5, 5).
    EXPECT_EQ(c[0].lParam, MAKELPARAM(5, 5));
    EXPECT_EQ(c[1].hwnd, hwnd);
    EXPECT_EQ(c[1].lParam, MAKELPARAM(100, 100));
    ASSERT_EQ(Of(WM_LBUTTONUP).size(), 2u);
    EXPECT_EQ(Of(WM_LBUTTONUP)[0].hwnd, child);
}

TEST_F(Input, CaptureTakesEveryPressAndReleaseEndsIt) {
    SetCapture(child);
    Click(hwnd, 100, barHeight + 100);
    headless::RunFor(5);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].hwnd, child);
    // The point lies outside the child but is still given in its coordinates: 100 - 10 = 90 and
    // 100 - 20 = 80.
    EXPECT_EQ(Clicks()[0].lParam, MAKELPARAM(90, 80));
    ReleaseCapture();
    seen.clear();
    Click(hwnd, 100, barHeight + 100);
    headless::RunFor(5);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].hwnd, hwnd);
}

TEST_F(Input, DisabledWindowsIgnoreInputAndLoseTheFocus) {
    SetFocus(child);
    EnableWindow(child, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window takes no focus";
    Click(hwnd, 15, barHeight + 25);
    headless::RunFor(5);
    EXPECT_TRUE(Clicks().empty());

    EnableWindow(child, TRUE);
    // The child is enabled again by now, so the loss of its click too shows that a disabled parent
    // blocks its children.
    EnableWindow(hwnd, FALSE);  // as under a modal dialog
    Click(hwnd, 15, barHeight + 25);
    Click(hwnd, 100, barHeight + 100);
    Click(hwnd, 5, 5);  // the menu bar
    Key('A', 'a');
    headless::RunFor(5);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_TRUE(Of(WM_KEYDOWN).empty());
    EXPECT_TRUE(Of(WM_INITMENU).empty());
}

TEST_F(Input, KeysGoToTheFocusAndFocusMovesWithNotices) {
    SetFocus(hwnd);
    // Drops the notices of the first SetFocus, so that exactly one WM_KILLFOCUS and one
    // WM_SETFOCUS must follow.
    seen.clear();
    EXPECT_EQ(SetFocus(child), hwnd);
    Key('A', 'a');
    headless::RunFor(5);
    ASSERT_EQ(Of(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Of(WM_KILLFOCUS)[0].hwnd, hwnd);
    ASSERT_EQ(Of(WM_SETFOCUS).size(), 1u);
    EXPECT_EQ(Of(WM_SETFOCUS)[0].hwnd, child);
    ASSERT_EQ(Of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(Of(WM_KEYDOWN)[0].hwnd, child);
    ASSERT_EQ(Of(WM_CHAR).size(), 1u);
    EXPECT_EQ(Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
}

TEST_F(Input, AClickActivatesAnInactiveWindow) {
    HWND other = Top();
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);
    Click(hwnd, 100, barHeight + 100);
    headless::RunFor(5);
    EXPECT_EQ(GetActiveWindow(), hwnd);
}

TEST_F(Input, TheActiveWindowMayRefuseTheScreenSaver) {
    // Refuses only for a window whose user data is 1, so hwnd can say no while other, under the
    // same handler, does not.
    answer = [](HWND h, UINT m, WPARAM w, LPARAM) -> LRESULT {
        return m == WM_SYSCOMMAND && w == SC_SCREENSAVE && GetWindowLong(h, GWL_USERDATA) == 1;
    };
    SetWindowLong(hwnd, GWL_USERDATA, 1);
    HWND other = Top();
    SetActiveWindow(other);
    EXPECT_FALSE(be->screenSaverSuspended);
    SetActiveWindow(hwnd);
    EXPECT_TRUE(be->screenSaverSuspended);
    bool asked = false;
    for (const Seen& s : Of(WM_SYSCOMMAND)) asked |= s.hwnd == hwnd && s.wParam == SC_SCREENSAVE;
    EXPECT_TRUE(asked);
    SetFocus(other);
    EXPECT_FALSE(be->screenSaverSuspended);
    // Focus on a child activates its top window, so hwnd's refusal counts again.
    SetFocus(child);
    EXPECT_TRUE(be->screenSaverSuspended);
    DestroyWindow(hwnd);
    EXPECT_FALSE(be->screenSaverSuspended) << "no window refuses once the refusing one is gone";
}

}  // namespace
