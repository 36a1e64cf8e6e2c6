// Window geometry, show states on the desktop, a minimize by the desktop, and
// stale handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace {

std::vector<UINT> received;

LRESULT RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override {
        be = &headless::Install(640, 480);
        received.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordProc;
        wc.lpszClassName = "Record";
        RegisterClass(&wc);
    }
    // The default style has no WS_VISIBLE, so the window stays hidden until a test shows it.
    HWND Top(LONG style = WS_SYSMENU | WS_MINIMIZEBOX) {
        return CreateWindow("Record", "Title", style, 103, 44, 434, 392, nullptr, nullptr, nullptr, nullptr);
    }
    // Finds the desktop's own record of a window by the value of its handle; null once the window
    // is destroyed.
    const headless::WindowState* Desk(HWND h) { return be->Window(static_cast<uint32_t>(HandleValue(h))); }
    headless::HeadlessBackend* be = nullptr;
};

TEST_F(Windows, GeometryOfAnOverlappedWindow) {
    HWND h = Top();
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    EXPECT_EQ(wr.left, 103);
    EXPECT_EQ(wr.top, 44);
    EXPECT_EQ(wr.right - wr.left, 434);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // The client area loses a frame on both sides, and in height the caption as well. Its origin
    // therefore lies one frame to the right of the window's corner, and a frame plus the caption
    // below it.
    EXPECT_EQ(cr.right, 434 - 2 * frame);
    EXPECT_EQ(cr.bottom, 392 - 2 * GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYCAPTION));
    POINT p{0, 0};
    ClientToScreen(h, &p);
    EXPECT_EQ(p.x, 103 + frame);
    EXPECT_EQ(p.y, 44 + frame + GetSystemMetrics(SM_CYCAPTION));

    // For a child window the menu argument carries the control id, here 101, and the position
    // counts from the parent's client origin, which is p in screen coordinates.
    HWND child = CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, h, HandleFromValue<HMENU>(101),
                              nullptr, nullptr);
    EXPECT_EQ(GetDlgItem(h, 101), child);
    EXPECT_EQ(GetDlgCtrlID(child), 101);
    RECT cw;
    GetWindowRect(child, &cw);
    EXPECT_EQ(cw.left, p.x + 10);
    EXPECT_EQ(cw.top, p.y + 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

TEST_F(Windows, OnlyAChangedCaptionReachesTheDesktop) {
    HWND h = Top();
    const int atStart = Desk(h)->titleWrites;
    SetWindowText(h, "Next Break: 00:59:59");
    SetWindowText(h, "Next Break: 00:59:59");
    EXPECT_EQ(Desk(h)->titleWrites, atStart + 1);
    SetWindowText(h, "Next Break: 00:59:58");
    EXPECT_EQ(Desk(h)->titleWrites, atStart + 2);
    EXPECT_EQ(Desk(h)->title, "Next Break: 00:59:58");
    SetWindowText(h, nullptr);
    SetWindowText(h, "");
    EXPECT_EQ(Desk(h)->titleWrites, atStart + 3);
    EXPECT_EQ(Desk(h)->title, "");
}

TEST_F(Windows, ShowStatesReachTheDesktop) {
    HWND h = Top();
    SetWindowText(h, "Next Break: 10:00:00 am");
    EXPECT_EQ(Desk(h)->title, "Next Break: 10:00:00 am");
    char buf[8];
    // Eight bytes hold seven characters and the terminator, so the title is cut and the length
    // returned is that of the copied part.
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Next Br");

    ShowWindow(h, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(Desk(h)->show, backend::ShowState::Minimized);
    // RecordProc passes the command on to DefWindowProc, which does the restoring and minimizing.
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(Desk(h)->show, backend::ShowState::Normal);
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(GetActiveWindow(), nullptr) << "a minimized window gives up the activation";
}

TEST_F(Windows, MinimizeByTheDesktopIsReportedAsASystemCommand) {
    HWND h = Top();
    ShowWindow(h, SW_SHOWNORMAL);
    headless::RunFor(1);
    // Drops the messages of creation and showing, so that a WM_SYSCOMMAND found below stems from
    // the injected event.
    received.clear();
    backend::Event e{};
    e.kind = backend::Event::Kind::Iconified;
    e.window = static_cast<uint32_t>(HandleValue(h));
    be->Inject(e);
    headless::RunFor(1);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_NE(std::find(received.begin(), received.end(), WM_SYSCOMMAND), received.end());
}

TEST_F(Windows, CloseDestroysAndStaleHandlesFailCleanly) {
    HWND h = Top();
    HWND child = CreateWindow("Record", "", WS_CHILD, 0, 0, 5, 5, h, nullptr, nullptr, nullptr);
    SetTimer(h, 1, 100, nullptr);
    // DefWindowProc answers WM_CLOSE by destroying the window. The child goes with it and, being
    // of the same class, records a WM_DESTROY of its own.
    SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Desk(h), nullptr);
    EXPECT_EQ(std::count(received.begin(), received.end(), WM_DESTROY), 2) << "the window and its child";

    // A new window may reuse the slot; the old handle must not reach it.
    HWND again = Top();
    EXPECT_NE(again, h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    // Filled with known values, so that a write made for the dead handle would show.
    RECT r{1, 2, 3, 4};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 1) << "untouched";
    EXPECT_EQ(GetDlgItem(h, 0), nullptr);
    EXPECT_FALSE(DestroyWindow(HandleFromValue<HWND>(0xFFFF)));
    headless::RunFor(1000);  // the dead window's timer is gone with it
}

TEST_F(Windows, ClassWordsReplaceTheClassValues) {
    HWND h = Top();
    EXPECT_EQ(GetClassWord(h, GCW_HBRBACKGROUND), 0u);
    // SetClassWord returns the value it replaces, here the 0 from the zeroed WNDCLASS.
    EXPECT_EQ(SetClassWord(h, GCW_HBRBACKGROUND, 77), 0u);
    EXPECT_EQ(GetClassWord(h, GCW_HBRBACKGROUND), 77u);
    WNDCLASS dup{};
    dup.lpfnWndProc = RecordProc;
    dup.lpszClassName = "RECORD";
    EXPECT_FALSE(RegisterClass(&dup)) << "class names ignore case";
    EXPECT_FALSE(UnregisterClass("Record", nullptr)) << "a class in use stays";
}

}  // namespace
