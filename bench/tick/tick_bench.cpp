// The break-time check runs on every tick of the main window's timer, once a
// second all day: the countdown caption is formatted and set each time.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/main_window.h"
#include "bench/support/counting_new.h"
#include "platform/backend/headless/headless.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"

namespace {

HWND MinimizedWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TickBench";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("TickBench", "Kestravoln", WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    return hwnd;
}

// One tick a second through the hour before the next break, again and again:
// every tick changes the caption and none restores the window.
void BM_CheckBreakTime(benchmark::State& state) {
    headless::HeadlessBackend& screen = headless::Install();
    screen.SetTimeOfDay(9, 0, 0);
    hwndMain = MinimizedWindow();
    IconText = 115;
    std::strcpy(nextBreakText, "10:00:00");
    const uint64_t hourStart = screen.NowMs();
    uint64_t second = 0;
    CheckBreakTime(hwndMain);  // the first caption replaces the short title
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
        second = (second + 1) % 3600;
        screen.SetTickMs(hourStart + second * 1000);
        CheckBreakTime(hwndMain);
    }
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel(captionText);
}
BENCHMARK(BM_CheckBreakTime);

}  // namespace
