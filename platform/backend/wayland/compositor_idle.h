// A Wayland compositor's idle notices as the desktop backend's loop uses
// them (idle_notices.h). They are a module of their own beside the
// executable, loaded only on a Wayland session, so that no other session
// loads libwayland-client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace wayland {

class CompositorIdle {
public:
    virtual ~CompositorIdle() = default;

    virtual bool Open(const char* name) = 0;
    virtual int Fd() const = 0;
    virtual short Events() const = 0;
    virtual void Process(bool readable) = 0;
    virtual void Watch(std::span<const uint64_t> marksMs) = 0;
    virtual std::optional<uint64_t> IdleMs() const = 0;
};

inline constexpr const char* kModule = "backend-wayland.so";

}  // namespace wayland

// The module's entry; clock is the backend's, to date each notice.
extern "C" void KvOpenCompositorIdle(std::function<uint64_t()> clock, std::unique_ptr<wayland::CompositorIdle>& out);
