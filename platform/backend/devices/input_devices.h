// The input devices as the desktop backend's loop uses them (devices.h).
// They are a module of their own beside the executable, loaded only on a
// Wayland session that looks for them, so that no other session loads
// libevdev and libudev.
#pragma once

#include <poll.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/backend/backend.h"

namespace devices {

class InputDevices {
public:
    virtual ~InputDevices() = default;

    virtual void Open(const std::filesystem::path& folder, bool hotplug) = 0;
    virtual void Close() = 0;
    virtual bool Reading() const = 0;
    virtual int Refused() const = 0;
    virtual void AddPollFds(std::vector<pollfd>& fds) const = 0;
    virtual void Handle(std::span<const pollfd> polled) = 0;
};

inline constexpr const char* kModule = "backend-devices.so";

}  // namespace devices

// The module's entry; push takes the keys and clicks read.
extern "C" void KvOpenInputDevices(std::function<void(const backend::Event&)> push,
                                   std::unique_ptr<devices::InputDevices>& out);
