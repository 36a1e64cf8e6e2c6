// The loop's next wake-up as a timer descriptor among the polled ones,
// armed only when it changes: poll then waits without a timeout of its own,
// so that a key typed costs no kernel timer to set and cancel.
#pragma once

#include <cstdint>
#include <optional>

namespace x11 {

class WakeTimer {
public:
    WakeTimer();
    ~WakeTimer();
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    // -1 where the system gave none: poll's own timeout is used then.
    int Fd() const { return fd_; }
    // Fires at wakeMs on the steady clock; nullopt: never.
    void Arm(std::optional<uint64_t> wakeMs, uint64_t nowMs);

private:
    int fd_ = -1;
    std::optional<uint64_t> armedMs_;
};

}  // namespace x11
