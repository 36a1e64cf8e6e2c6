// The hook chains called newest first for input anywhere on the desktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace {

struct Call {
    int hook;
    int code;
    WPARAM wParam;
    bool released;
};
std::vector<Call> calls;
HOOKPROC nextKeyboard = nullptr;
HOOKPROC nextMouse = nullptr;

LRESULT OlderKeyboard(int code, WPARAM w, LPARAM l) {
    // Bit 31 of a keyboard hook's lParam is set on release; the cast to DWORD keeps the shift
    // unsigned.
    calls.push_back({0, code, w, (static_cast<DWORD>(l) >> 31) != 0});
    return 5;
}
LRESULT Keyboard(int code, WPARAM w, LPARAM l) {
    calls.push_back({1, code, w, (static_cast<DWORD>(l) >> 31) != 0});
    return DefHookProc(code, w, l, &nextKeyboard);
}
LRESULT Mouse(int code, WPARAM w, LPARAM l) {
    calls.push_back({2, code, w, false});
    return DefHookProc(code, w, l, &nextMouse);
}

TEST(Hooks, DesktopInputRunsTheChainsNewestFirst) {
    auto& be = headless::Install();
    calls.clear();
    EXPECT_EQ(SetWindowsHook(WH_KEYBOARD, OlderKeyboard), nullptr);
    nextKeyboard = SetWindowsHook(WH_KEYBOARD, Keyboard);
    EXPECT_EQ(nextKeyboard, OlderKeyboard);
    nextMouse = SetWindowsHook(WH_MOUSE, Mouse);
    EXPECT_TRUE(be.watchingGlobalInput);

    be.InjectGlobalKey('Q', false);
    be.InjectGlobalKey('Q', true);
    be.InjectGlobalButton(1, false);
    be.InjectGlobalButton(3, false);
    be.InjectGlobalButton(3, true);
    headless::RunFor(10);
    // Two key events through two hooks give 4 calls, three button events through one hook give 3.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].hook, 1);
    EXPECT_FALSE(calls[0].released);
    EXPECT_EQ(calls[1].hook, 0) << "chained through DefHookProc";
    EXPECT_TRUE(calls[3].released);
    EXPECT_EQ(calls[4].wParam, WM_LBUTTONDOWN);
    EXPECT_EQ(calls[5].wParam, WM_RBUTTONDOWN);
    EXPECT_EQ(calls[6].wParam, WM_RBUTTONUP);

    EXPECT_TRUE(UnhookWindowsHook(WH_KEYBOARD, Keyboard));
    EXPECT_TRUE(UnhookWindowsHook(WH_MOUSE, Mouse));
    EXPECT_FALSE(UnhookWindowsHook(WH_MOUSE, Mouse));
    EXPECT_TRUE(UnhookWindowsHook(WH_KEYBOARD, OlderKeyboard));
    EXPECT_FALSE(be.watchingGlobalInput);
    calls.clear();
    be.InjectGlobalKey('Q', true);
    headless::RunFor(10);
    EXPECT_TRUE(calls.empty());
    // nextKeyboard still holds OlderKeyboard, which would return 5; the 0 shows that DefHookProc
    // goes by what is installed, not just by the pointer.
    EXPECT_EQ(DefHookProc(0, 0, 0, &nextKeyboard), 0) << "a removed next hook is not called";
}

}  // namespace
