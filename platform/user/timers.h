// Window timers. Not for the program.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace user {

void KillWindowTimers(HWND hwnd);
// The earliest due time (backend clock), if any timer runs.
std::optional<uint64_t> NextTimerDue();
// A timer that is due at nowMs, as a WM_TIMER message; its next due time is
// one period from now (missed periods are not caught up).
bool TakeDueTimer(uint64_t nowMs, MSG* msg);
// When a window's timer is next due, if it runs.
std::optional<uint64_t> TimerDue(HWND hwnd, UINT id);
// How many timers the layer's table holds at the most.
void SetTimerCapacity(int capacity);

}  // namespace user
