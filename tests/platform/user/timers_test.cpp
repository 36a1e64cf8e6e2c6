// Timers over a virtual hour, changed and killed, a full table, and the tick
// count's wrap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"
#include "platform/user/timers.h"

namespace {

std::vector<DWORD> ticks;
std::vector<UINT> ids;

LRESULT TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        // Pushed together with the id, so that one index in both vectors means the same tick.
        ticks.push_back(GetTickCount());
        ids.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        be = &headless::Install();
        ticks.clear();
        ids.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = TimerProc;
        wc.lpszClassName = "Timers";
        RegisterClass(&wc);
        hwnd = CreateWindow("Timers", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    headless::HeadlessBackend* be = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Timers, FireOnScheduleForAVirtualHour) {
    DWORD start = GetTickCount();
    ASSERT_EQ(SetTimer(hwnd, 1, 1000, nullptr), 1u);
    ASSERT_EQ(SetTimer(hwnd, 3, 100, nullptr), 3u);
    headless::RunFor(3600 * 1000);
    size_t ones = 0, threes = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Each timer must keep to its own grid without drift: tick n of timer 1 is due at n *
        // 1000, so its third comes at 3000, where the thirtieth of timer 3 also falls.
        DWORD since = ticks[i] - start;
        if (ids[i] == 1) {
            ++ones;
            EXPECT_EQ(since, ones * 1000) << "tick " << ones;
        } else {
            ++threes;
            EXPECT_EQ(since, threes * 100);
        }
    }
    EXPECT_EQ(ones, 3600u);
    EXPECT_EQ(threes, 36000u);
}

TEST_F(Timers, SetTimerAgainChangesThePeriodAndKillStopsIt) {
    DWORD start = GetTickCount();
    SetTimer(hwnd, 1, 1000, nullptr);
    headless::RunFor(1500);
    // Setting an existing id restarts the wait from now: 1500 + 5000 = 6500, then 11500. The run
    // ends at 12500, before the next one at 16500.
    SetTimer(hwnd, 1, 5000, nullptr);  // from now on every 5 s
    headless::RunFor(11000);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0] - start, 1000u);
    EXPECT_EQ(ticks[1] - start, 6500u);
    EXPECT_EQ(ticks[2] - start, 11500u);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    headless::RunFor(20000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(Timers, AFullTableRefusesANewTimer) {
    user::SetTimerCapacity(2);
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 1u);
    EXPECT_EQ(SetTimer(hwnd, 2, 10, nullptr), 2u);
    EXPECT_EQ(SetTimer(hwnd, 3, 10, nullptr), 0u);
    EXPECT_EQ(SetTimer(hwnd, 1, 20, nullptr), 1u) << "re-arming an existing timer needs no new slot";
    KillTimer(hwnd, 2);
    // Killing timer 2 freed the slot that timer 3 was refused above.
    EXPECT_EQ(SetTimer(hwnd, 3, 10, nullptr), 3u);
}

TEST_F(Timers, TickCountWrapsAt32Bits) {
    // Starts 500 ms before the 32-bit wrap. The tick due 1000 ms later reads 500, and 500 -
    // 4294966796 is 1000 modulo 2^32.
    be->SetTickMs(0xFFFFFFFFull - 499);
    DWORD before = GetTickCount();
    SetTimer(hwnd, 1, 1000, nullptr);
    headless::RunFor(1000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_LT(ticks[0], before) << "the counter wrapped";
    EXPECT_EQ(static_cast<DWORD>(ticks[0] - before), 1000u) << "unsigned subtraction still measures the interval";
}

TEST_F(Timers, AVirtualDayWaitsOncePerTick) {
    SetTimer(hwnd, 1, 1000, nullptr);
    // Reset here so that earlier waits do not count towards the limit below.
    be->waits = 0;
    headless::RunFor(24u * 3600 * 1000);
    EXPECT_EQ(ticks.size(), 86400u);
    // One block in the backend per tick (plus the final one at the deadline):
    // the loop never spins while nothing is due.
    EXPECT_LE(be->waits, 86401u);
}

TEST_F(Timers, LocalTimeFollowsTheVirtualClock) {
    be->SetTimeOfDay(23, 59, 58);
    // 23:59:58 plus 3 s crosses midnight and reads 00:00:01.
    headless::RunFor(3000);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(st.wMinute, 0);
    EXPECT_EQ(st.wSecond, 1);
}

}  // namespace
