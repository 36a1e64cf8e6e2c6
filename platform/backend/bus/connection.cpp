// Opening the shared session bus connection, serving it from the poll loop, and
// opening it again after a break.
#include "platform/backend/bus/connection.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <chrono>

namespace bus {

namespace {

// A peer that floods the connection gets this many messages handled in one
// turn of the loop; the rest wait for the next turn, after the desktop's own
// events.
constexpr int kMessagesPerTurn = 64;

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint64_t RetryDelayMs(uint64_t lastDelayMs, uint64_t upMs) {
    if (lastDelayMs == 0 || upMs >= kLongestRetryMs) return kFirstRetryMs;
    return std::min(lastDelayMs * 2, kLongestRetryMs);
}

Connection::~Connection() {
    if (bus_) sd_bus_flush_close_unref(bus_);
}

bool Connection::Open() {
    if (bus_) return true;
    if (gaveUp_ || retryAtMs_) return false;
    return OpenNow(NowMs());
}

bool Connection::OpenNow(uint64_t nowMs) {
    retryAtMs_.reset();
    if (sd_bus_open_user(&bus_) < 0) {
        bus_ = nullptr;
        // No session bus is no error: the program is then only its window.
        if (!everOpen_) gaveUp_ = true;
        else retryAtMs_ = nowMs + (lastDelayMs_ = RetryDelayMs(lastDelayMs_, 0));
        return false;
    }
    everOpen_ = true;
    openedAtMs_ = nowMs;
    for (size_t i = 0; i < watchers_.size() && bus_; ++i) watchers_[i].opened(bus_);
    return bus_ != nullptr;
}

void Connection::Lose(uint64_t nowMs) {
    for (const Watcher& w : watchers_) w.lost();
    bus_ = sd_bus_close_unref(bus_);
    lastDelayMs_ = RetryDelayMs(lastDelayMs_, nowMs - openedAtMs_);
    retryAtMs_ = nowMs + lastDelayMs_;
}

void Connection::Watch(const void* key, std::function<void(sd_bus*)> opened, std::function<void()> lost) {
    watchers_.push_back({key, std::move(opened), std::move(lost)});
    if (bus_) watchers_.back().opened(bus_);
}

void Connection::Unwatch(const void* key) {
    std::erase_if(watchers_, [&](const Watcher& w) { return w.key == key; });
}

int Connection::Fd() const { return bus_ ? sd_bus_get_fd(bus_) : -1; }

short Connection::Events() const {
    const int events = bus_ ? sd_bus_get_events(bus_) : 0;
    return static_cast<short>(events > 0 ? events : 0);
}

std::optional<uint64_t> Connection::DeadlineMs() const {
    if (!bus_) return retryAtMs_;
    uint64_t usec = 0;
    if (sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX) return std::nullopt;
    return (usec + 999) / 1000;
}

void Connection::Process() {
    const uint64_t now = NowMs();
    if (!bus_) {
        if (retryAtMs_ && *retryAtMs_ <= now) OpenNow(now);
        return;
    }
    for (int i = 0; i < kMessagesPerTurn; ++i) {
        const int r = sd_bus_process(bus_, nullptr);
        if (r == 0) return;
        if (r < 0) {
            Lose(now);
            return;
        }
    }
}

}  // namespace bus
