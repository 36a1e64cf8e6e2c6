// The loop's next wake-up as a timer descriptor, armed only when it changes.
#include "platform/backend/x11/wake_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

namespace x11 {

WakeTimer::WakeTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

WakeTimer::~WakeTimer() {
    if (fd_ >= 0) close(fd_);
}

void WakeTimer::Arm(std::optional<uint64_t> wakeMs, uint64_t nowMs) {
    // One that has fired stays readable until it is set again.
    if (fd_ < 0 || (wakeMs == armedMs_ && (!wakeMs || *wakeMs > nowMs))) return;
    armedMs_ = wakeMs;
    itimerspec at{};
    if (wakeMs) {
        // An absolute time in the past still fires, at once: never zero,
        // which would disarm.
        const uint64_t ms = *wakeMs > 0 ? *wakeMs : 1;
        at.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        at.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    }
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
}

}  // namespace x11
