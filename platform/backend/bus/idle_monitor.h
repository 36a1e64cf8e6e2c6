// GNOME Shell's idle monitor (org.gnome.Mutter.IdleMonitor) on the shared
// session bus: a watch for each mark the layer wants, and a watch for the
// user's return while one has fired. On a GNOME Wayland session it is what
// tells that the user types in a Wayland program. Its signals are taken
// only from the name's owner of the moment.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/bus/connection.h"
#include "platform/backend/bus/name_owner.h"
#include "platform/backend/idle_watches.h"

struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;

namespace bus {

class IdleMonitor {
public:
    // clock: milliseconds on the backend's clock, to date each signal.
    IdleMonitor(Connection& connection, std::function<uint64_t()> clock);
    ~IdleMonitor();
    IdleMonitor(const IdleMonitor&) = delete;
    IdleMonitor& operator=(const IdleMonitor&) = delete;

    void Watch(std::span<const uint64_t> marksMs);
    // What the monitor's watches prove; nullopt until every watch is set.
    std::optional<uint64_t> IdleMs() const;

    struct Calls;  // the sd-bus callbacks

private:
    struct Pending;
    void Lost();
    void OwnerChanged(const std::string& owner);
    void Subscribe();
    // Drops the watches; tellMonitor: the monitor is still there to forget them.
    void Unsubscribe(bool tellMonitor);
    void Ask(const char* method, size_t what, std::optional<uint64_t> arg = std::nullopt);
    void Answered(Pending* p, sd_bus_message* m);
    void WatchReturn();
    void Fired(uint32_t id);

    Connection& connection_;
    std::function<uint64_t()> clock_;
    NameOwner owner_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* match_ = nullptr;
    std::vector<uint64_t> marks_;
    backend::IdleWatches watches_;
    // The monitor's watch ids: by mark, and the one for the return (0: none).
    std::vector<uint32_t> markIds_;
    uint32_t returnId_ = 0;
    bool returnAsked_ = false;
    bool seeded_ = false;
    // Calls on their way; each answer says what it was for.
    std::vector<std::unique_ptr<Pending>> pending_;
};

}  // namespace bus
