// GNOME Shell's idle monitor: the watches for each idle mark and for the user's
// return, and their answers.
#include "platform/backend/bus/idle_monitor.h"

#include <systemd/sd-bus.h>

#include <algorithm>

namespace bus {

namespace {

constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
// What a call was for, beside the marks' own indexes.
constexpr size_t kReturn = SIZE_MAX;
constexpr size_t kIdleTime = SIZE_MAX - 1;

}  // namespace

struct IdleMonitor::Pending {
    IdleMonitor* self = nullptr;
    size_t what = 0;
    sd_bus_slot* slot = nullptr;
    ~Pending() { sd_bus_slot_unref(slot); }
};

struct IdleMonitor::Calls {
    // Anyone can send a WatchFired straight to us: only the monitor's own
    // counts.
    static int WatchFired(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto& self = *static_cast<IdleMonitor*>(userdata);
        uint32_t id = 0;
        if (self.owner_.SentIt(m) && sd_bus_message_read(m, "u", &id) > 0 && id) self.Fired(id);
        return 0;
    }
    static int Answer(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* p = static_cast<Pending*>(userdata);
        p->self->Answered(p, m);
        return 0;
    }
};

IdleMonitor::IdleMonitor(Connection& connection, std::function<uint64_t()> clock)
    : connection_(connection),
      clock_(std::move(clock)),
      owner_(connection, kName, [this](const std::string& owner) { OwnerChanged(owner); }) {
    connection_.Watch(this, [this](sd_bus* bus) { bus_ = bus; }, [this] { Lost(); });
}

IdleMonitor::~IdleMonitor() {
    connection_.Unwatch(this);
    Lost();
}

// The slots die with the connection.
void IdleMonitor::Lost() {
    Unsubscribe(false);
    match_ = sd_bus_slot_unref(match_);
    bus_ = nullptr;
}

// A new owner knows nothing of the old one's watches.
void IdleMonitor::OwnerChanged(const std::string& owner) {
    Unsubscribe(false);
    if (!owner.empty()) Subscribe();
}

void IdleMonitor::Watch(std::span<const uint64_t> marksMs) {
    marks_.assign(marksMs.begin(), marksMs.end());
    if (owner_.Owner().empty()) return;
    Unsubscribe(true);
    Subscribe();
}

void IdleMonitor::Subscribe() {
    if (!bus_) return;
    if (!match_)
        sd_bus_match_signal_async(bus_, &match_, kName, kPath, kInterface, "WatchFired", Calls::WatchFired, nullptr,
                                  this);
    watches_.Reset(marks_);
    markIds_.assign(marks_.size(), 0);
    for (size_t i = 0; i < marks_.size(); ++i) Ask("AddIdleWatch", i, marks_[i]);
    Ask("GetIdletime", kIdleTime);
}

void IdleMonitor::Unsubscribe(bool tellMonitor) {
    pending_.clear();
    if (tellMonitor && bus_) {
        std::vector<uint32_t> ids = markIds_;
        ids.push_back(returnId_);
        for (uint32_t id : ids) {
            if (!id) continue;
            sd_bus_message* m = nullptr;
            if (sd_bus_message_new_method_call(bus_, &m, kName, kPath, kInterface, "RemoveWatch") >= 0 &&
                sd_bus_message_append(m, "u", id) >= 0 && sd_bus_message_set_expect_reply(m, 0) >= 0)
                sd_bus_send(bus_, m, nullptr);
            sd_bus_message_unref(m);
        }
    }
    markIds_.clear();
    returnId_ = 0;
    returnAsked_ = false;
    seeded_ = false;
}

void IdleMonitor::Ask(const char* method, size_t what, std::optional<uint64_t> arg) {
    auto p = std::make_unique<Pending>();
    p->self = this;
    p->what = what;
    const int r = arg ? sd_bus_call_method_async(bus_, &p->slot, kName, kPath, kInterface, method, Calls::Answer,
                                                 p.get(), "t", *arg)
                      : sd_bus_call_method_async(bus_, &p->slot, kName, kPath, kInterface, method, Calls::Answer,
                                                 p.get(), "");
    if (r >= 0) pending_.push_back(std::move(p));
}

// An error answer leaves the watch unset: the monitor then tells nothing.
void IdleMonitor::Answered(Pending* p, sd_bus_message* m) {
    const size_t what = p->what;
    std::erase_if(pending_, [p](const auto& q) { return q.get() == p; });
    if (sd_bus_message_is_method_error(m, nullptr)) {
        if (what == kReturn) returnAsked_ = false;
        return;
    }
    if (what == kIdleTime) {
        uint64_t idle = 0;
        if (sd_bus_message_read(m, "t", &idle) <= 0) return;
        watches_.Seed(idle, clock_());
        seeded_ = true;
        if (watches_.AnyIdle()) WatchReturn();
        return;
    }
    uint32_t id = 0;
    if (sd_bus_message_read(m, "u", &id) <= 0 || !id) return;
    if (what == kReturn) {
        returnId_ = id;
        returnAsked_ = false;
    } else if (what < markIds_.size()) {
        markIds_[what] = id;
    }
}

// The monitor's return watch fires once: it is asked for again only after
// the next mark has fired, so that typing wakes the program at most once a
// mark.
void IdleMonitor::WatchReturn() {
    if (returnId_ || returnAsked_ || !bus_) return;
    returnAsked_ = true;
    Ask("AddUserActiveWatch", kReturn);
}

void IdleMonitor::Fired(uint32_t id) {
    if (id == returnId_) {
        returnId_ = 0;
        watches_.Resumed();
        return;
    }
    auto it = std::find(markIds_.begin(), markIds_.end(), id);
    if (it == markIds_.end()) return;
    watches_.Idled(static_cast<size_t>(it - markIds_.begin()), clock_());
    WatchReturn();
}

std::optional<uint64_t> IdleMonitor::IdleMs() const {
    if (owner_.Owner().empty() || !seeded_ || markIds_.empty() ||
        std::find(markIds_.begin(), markIds_.end(), 0u) != markIds_.end())
        return std::nullopt;
    return watches_.IdleMs(clock_());
}

}  // namespace bus
