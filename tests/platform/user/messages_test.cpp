// Sending and posting messages, their order in the loop, the quit message, keys
// and characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace {

std::vector<std::string> trace;

LRESULT TraceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_USER + 1:
        trace.push_back("outer-begin");
        // The call returns after the inner handler has finished, so the inner entries land between
        // this handler's begin and end.
        SendMessage(hwnd, WM_USER + 2, 0, 0);
        trace.push_back("outer-end");
        return 1;
    case WM_USER + 2:
        trace.push_back("inner-begin");
        SendMessage(hwnd, WM_USER + 3, 0, 0);
        trace.push_back("inner-end");
        return 2;
    case WM_USER + 3: trace.push_back("innermost"); return 3;
    case WM_USER + 10: trace.push_back("posted " + std::to_string(wParam)); return 0;
    case WM_TIMER: trace.push_back("timer"); return 0;
    case WM_PAINT:
        trace.push_back("paint");
        // Marks the window as painted; left invalid, it would get WM_PAINT again and again.
        ValidateRect(hwnd, nullptr);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Install();
        trace.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = TraceProc;
        wc.lpszClassName = "Trace";
        ASSERT_TRUE(RegisterClass(&wc));
        hwnd = CreateWindow("Trace", "t", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    HWND hwnd = nullptr;
};

TEST_F(Messages, SendMessageIsSynchronousAndReentrant) {
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-begin", "inner-begin", "innermost", "inner-end", "outer-end"}));
}

TEST_F(Messages, PostedComeFirstThenPaintThenTimers) {
    ShowWindow(hwnd, SW_SHOWNORMAL);  // makes the window invalid
    SetTimer(hwnd, 1, 10, nullptr);
    // Gets the first paint out of the way. The clock then stands at 5 ms, short of the 10 ms
    // timer, which falls due in the second run of 5 ms.
    headless::RunFor(5);
    trace.clear();
    // Invalidated before the posts, yet painted after them: the kind of message sets the order,
    // not the order of these calls.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER + 10, 1, 0);
    PostMessage(hwnd, WM_USER + 10, 2, 0);
    headless::RunFor(5);  // the timer is due now
    EXPECT_EQ(trace, (std::vector<std::string>{"posted 1", "posted 2", "paint", "timer"}));
}

TEST_F(Messages, QuitMessageEndsTheLoopWithItsCode) {
    PostMessage(hwnd, WM_USER + 10, 7, 0);
    // The quit waits behind the message already posted, so the first GetMessage yields "posted 7"
    // and the second returns zero.
    PostQuitMessage(42);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_EQ(trace, std::vector<std::string>{"posted 7"});
}

TEST_F(Messages, KeysReachTheFocusAndTranslateToCharacters) {
    std::vector<UINT> seen;
    // Static, so that the lambda can use it without a capture; a capturing lambda would not
    // convert to the plain function pointer in lpfnWndProc.
    static std::vector<UINT>* sink;
    sink = &seen;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // Packs message and key into one number: WM_KEYDOWN (0x100) with 'A' (0x41) gives 0x10041.
        // This works while wParam fits into eight bits.
        if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSCHAR)
            sink->push_back(m << 8 | static_cast<UINT>(w));
        return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "Keys";
    RegisterClass(&wc);
    HWND k = CreateWindow("Keys", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SetFocus(k);
    auto& be = static_cast<headless::HeadlessBackend&>(backend::Current());
    // The event names no window, so the focus set above decides who gets the key.
    backend::Event down{};
    down.kind = backend::Event::Kind::KeyDown;
    down.vk = 'A';
    down.ch = 'a';
    be.Inject(down);
    backend::Event up = down;
    up.kind = backend::Event::Kind::KeyUp;
    be.Inject(up);
    backend::Event alt = down;
    alt.vk = 'H';
    alt.ch = 'h';
    // Alt turns the same kind of press into the system messages. No release of H is injected, so
    // the expected list ends with its character.
    alt.alt = true;
    be.Inject(alt);
    headless::RunFor(10);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN << 8 | 'A', WM_CHAR << 8 | 'a', WM_KEYUP << 8 | 'A',
                                       WM_SYSKEYDOWN << 8 | 'H', WM_SYSCHAR << 8 | 'h'}));
}

}  // namespace
