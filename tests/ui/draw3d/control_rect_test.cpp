// A control's rectangle moved into its dialog's client area.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "ui/draw3d.h"

namespace {

TEST(ControlRectInDialog, MovesTheControlIntoTheClientAreaAndWidensIt) {
    headless::Install();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Panel";
    RegisterClass(&wc);
    // A captioned dialog at (100, 100) with a control at (110, 150)-(210, 200) on the screen.
    HWND dlg = CreateWindow("Panel", "", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 100, 100, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    ASSERT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    // A child's position counts from the client origin, here (100 + 4, 100 + 4 + 20) = (104, 124).
    HWND ctl = CreateWindow("Panel", "", WS_CHILD, 110 - 104, 150 - 124, 100, 50, dlg, HandleFromValue<HMENU>(202),
                            nullptr, nullptr);
    RECT screen;
    GetWindowRect(ctl, &screen);
    ASSERT_EQ(screen.left, 110);
    ASSERT_EQ(screen.top, 150);
    RECT r{};
    ControlRectInDialog(dlg, 202, &r, SM_CYCAPTION);
    // In client coordinates the control is (6, 26)-(106, 76): left moves out by 4, top by 2 and
    // bottom by 4, while right stays.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 24);
    EXPECT_EQ(r.right, 106);
    EXPECT_EQ(r.bottom, 80);
}

}  // namespace
