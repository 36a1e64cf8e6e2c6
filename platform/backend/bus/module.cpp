// The entry of the module backend-bus.so: the session bus's parts behind
// the one interface the backend's loop knows.
#include "platform/backend/bus/connection.h"
#include "platform/backend/bus/idle_monitor.h"
#include "platform/backend/bus/presence.h"
#include "platform/backend/bus/session_bus.h"

namespace bus {

namespace {

class ModuleBus final : public SessionBus {
public:
    ModuleBus(const ProgramNames& names, std::function<void(const backend::Event&)> push)
        : presence_(connection_, names, std::move(push)) {}

    bool Open() override { return connection_.Open(); }
    int Fd() const override { return connection_.Fd(); }
    short Events() const override { return connection_.Events(); }
    std::optional<uint64_t> DeadlineMs() const override { return connection_.DeadlineMs(); }
    void Process() override { connection_.Process(); }

    void ShowStatusItem(const backend::StatusItem& item) override { presence_.ShowStatusItem(item); }
    void ShowNotice(uint32_t id, const backend::Notice& notice) override { presence_.ShowNotice(id, notice); }
    void WithdrawNotice(uint32_t id) override { presence_.WithdrawNotice(id); }
    bool NoticesHeard() const override { return presence_.NoticesHeard(); }

    void FollowShellIdle(std::function<uint64_t()> clock) override {
        if (!shellIdle_) shellIdle_ = std::make_unique<IdleMonitor>(connection_, std::move(clock));
    }
    void WatchShellIdle(std::span<const uint64_t> marksMs) override {
        if (shellIdle_) shellIdle_->Watch(marksMs);
    }
    std::optional<uint64_t> ShellIdleMs() const override { return shellIdle_ ? shellIdle_->IdleMs() : std::nullopt; }

private:
    // Declared first, gone last: the others hold on to it.
    Connection connection_;
    Presence presence_;
    std::unique_ptr<IdleMonitor> shellIdle_;
};

}  // namespace

}  // namespace bus

extern "C" __attribute__((visibility("default"))) void KvOpenSessionBus(
    const bus::ProgramNames& names, std::function<void(const backend::Event&)> push,
    std::unique_ptr<bus::SessionBus>& out) {
    out = std::make_unique<bus::ModuleBus>(names, std::move(push));
}
