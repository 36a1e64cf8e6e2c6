// The two input hooks run for every key and button of the whole desktop:
// each call must stay far below a microsecond and allocate nothing.
#include <benchmark/benchmark.h>

#include "activity/activity_ring.h"
#include "bench/support/counting_new.h"
#include "platform/backend/headless/headless.h"

namespace {

constexpr LPARAM kKeyRelease = static_cast<LPARAM>(0xC0000001u);

headless::HeadlessBackend& FreshRing() {
    headless::HeadlessBackend& screen = headless::Install();
    screen.SetTickMs(3'600'000);
    ResetActivityRing();
    activityRing.currentMinute = 0;
    activityRing.minuteStartTick = GetTickCount();
    return screen;
}

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/event"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_KeyRelease(benchmark::State& state) {
    FreshRing();
    const uint64_t before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(KEYBOARDFUNC(0, 'A', kKeyRelease));
    ReportAllocations(state, before);
}
BENCHMARK(BM_KeyRelease);

void BM_KeyPress(benchmark::State& state) {
    FreshRing();
    const uint64_t before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(KEYBOARDFUNC(0, 'A', 1));
    ReportAllocations(state, before);
}
BENCHMARK(BM_KeyPress);

void BM_ButtonPress(benchmark::State& state) {
    FreshRing();
    const uint64_t before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(MOUSEFUNC(0, WM_LBUTTONDOWN, 0));
    ReportAllocations(state, before);
}
BENCHMARK(BM_ButtonPress);

// Every event finds the minute run out: the clock moves on each time.
void BM_KeyReleaseNewMinute(benchmark::State& state) {
    headless::HeadlessBackend& screen = FreshRing();
    uint64_t now = screen.NowMs();
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
        now += kMinuteMs + 1;
        screen.SetTickMs(now);
        benchmark::DoNotOptimize(KEYBOARDFUNC(0, 'A', kKeyRelease));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_KeyReleaseNewMinute);

}  // namespace
