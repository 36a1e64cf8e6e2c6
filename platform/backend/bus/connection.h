// The one connection to the session bus that the status item, the notices
// and whatever else speaks on the bus share, served by the backend's poll
// loop. It opens when a user first needs it. One that breaks is opened again
// after a pause (see RetryDelayMs); each time it opens, its users are told,
// so that they put their objects and subscriptions on it again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct sd_bus;

namespace bus {

// The pause before the next try to open a lost bus: 1 s after the first
// loss, then twice the last pause up to 5 min. A connection that stayed up
// for the longest pause counts as a first loss again.
inline constexpr uint64_t kFirstRetryMs = 1000;
inline constexpr uint64_t kLongestRetryMs = 5 * 60 * 1000;
uint64_t RetryDelayMs(uint64_t lastDelayMs, uint64_t upMs);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The open connection, or nullptr.
    sd_bus* Get() const { return bus_; }
    // Opens the connection when none is open and no retry is waiting; true
    // when one is open. Without a session bus at all nothing is tried again.
    bool Open();
    // opened runs each time the connection opens (at once when it is open
    // now); lost when it breaks, before it is closed: the slots a user holds
    // on it are to be released then. A user that goes before the connection
    // calls Unwatch with the same key.
    void Watch(const void* key, std::function<void(sd_bus*)> opened, std::function<void()> lost);
    void Unwatch(const void* key);

    // For the poll loop: the descriptor (-1: none), its events, and when it
    // next needs a turn without input (ms on the steady clock): a call's
    // timeout, or the next try to open a lost bus.
    int Fd() const;
    short Events() const;
    std::optional<uint64_t> DeadlineMs() const;
    // Reads and dispatches what is waiting; notices a broken connection and
    // opens it again when its pause is over.
    void Process();

private:
    struct Watcher {
        const void* key;
        std::function<void(sd_bus*)> opened;
        std::function<void()> lost;
    };
    bool OpenNow(uint64_t nowMs);
    void Lose(uint64_t nowMs);

    sd_bus* bus_ = nullptr;
    bool everOpen_ = false;
    bool gaveUp_ = false;  // no session bus at start
    uint64_t openedAtMs_ = 0;
    uint64_t lastDelayMs_ = 0;
    std::optional<uint64_t> retryAtMs_;
    std::vector<Watcher> watchers_;
};

}  // namespace bus
