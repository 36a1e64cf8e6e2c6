// What a paint of the program costs: the main window during a break (the
// frame picture loaded from its module at every paint, the text, the status
// line and the seven buttons) at one and two device pixels per pixel, the
// status line's repaint alone, the
// first load of a large frame picture, and the Keyboard Activity chart over
// a full ring.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "activity/activity_dialog.h"
#include "activity/activity_ring.h"
#include "app/main_window.h"
#include "bench/support/counting_new.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "platform/kernel/modules.h"
#include "platform/backend/headless/headless.h"
#include "resources/settings.h"
#include "support/program.h"

namespace {

// Argument: the screen's device pixels per pixel.
void BM_MainWindowRepaint(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0, 640 * scale, 480 * scale, scale);
    p.Focus();
    p.Key(VK_UP);  // the first frame of quick.dll, with its picture and text
    p.Run(100);
    for (auto _ : state) {
        InvalidateRect(p.main(), nullptr, TRUE);
        for (int i = 1; i <= 7; ++i) InvalidateRect(hwndButtons[i], nullptr, TRUE);
        UpdateWindow(p.main());
        for (int i = 1; i <= 7; ++i) UpdateWindow(hwndButtons[i]);
    }
}
BENCHMARK(BM_MainWindowRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The status line's repaint of each second during a break: the rectangle
// alone, without the frame picture decoded or the text laid out again.
void BM_StatusLineRepaint(benchmark::State& state) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0, 640, 480, 1);
    p.Focus();
    p.Key(VK_UP);
    p.Run(100);
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
        InvalidateRect(p.main(), &rcStatus, FALSE);
        UpdateWindow(p.main());
    }
    state.counters["allocs/repaint"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatusLineRepaint)->Unit(benchmark::kMicrosecond);

// A frame shown for the first time at twice the scale: its large picture
// inflated from quick.dll; later paints of the same frame take it as kept.
void BM_FramePictureFirstLoad(benchmark::State& state) {
    kvtest::Program p("[Kestravoln]\nanimate=0\nstart=0\n", 10, 0, 0, 1280, 960, 2);
    p.Focus();
    p.Key(VK_UP);
    p.Run(100);
    for (auto _ : state) {
        kv::DropScaledPictures();
        DeleteObject(LoadBitmap(currentModule, MAKEINTRESOURCE(player.frame)));
    }
}
BENCHMARK(BM_FramePictureFirstLoad)->Unit(benchmark::kMicrosecond);

// A window with the chart's labels and fields, as the dialog has them.
HWND ChartWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ChartBench";
    RegisterClass(&wc);
    HWND w = CreateWindow("ChartBench", "Keyboard Activity", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 480, 380,
                          nullptr, nullptr, nullptr, nullptr);
    auto label = [w](int id) {
        CreateWindow("static", "0", WS_CHILD | WS_VISIBLE, 0, 0, 30, 12, w, HandleFromValue<HMENU>(id), nullptr,
                     nullptr);
    };
    for (int id : {KBD_AVERAGE, KBD_MAXIMUM, KBD_MINIMUM, KBD_TOTAL, KBD_ELAPSED, KBD_VAXIS1, KBD_VAXIS2, KBD_VAXIS3,
                   KBD_VAXIS4})
        label(id);
    for (int id = KBD_FIRSTHAXIS; id <= KBD_LASTHAXIS; ++id) label(id);
    return w;
}

void BM_ActivityChartPaint(benchmark::State& state) {
    headless::Install(1024, 768);
    HWND w = ChartWindow();
    for (int i = 0; i < kRingMinutes; ++i) activityRing.minuteCounts[i] = static_cast<int16_t>(i * 7 % 91);
    activityRing.currentMinute = 300;  // wrapped: every slot holds a minute
    activityRing.minuteStartTick = GetTickCount();
    const RECT rc{58, 8, 586, 354};
    HDC hdc = GetDC(w);
    for (auto _ : state) DrawActivityChart(w, hdc, rc);
    ReleaseDC(w, hdc);
}
BENCHMARK(BM_ActivityChartPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
