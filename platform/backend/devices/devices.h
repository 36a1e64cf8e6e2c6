// Every program's keys and clicks on a Wayland session, where XWayland sees
// only the X programs' own: read from the input devices (/dev/input/event*)
// where the user may read them, with udev's monitor for devices that come
// and go. The descriptors join the backend's one poll loop.
#pragma once

#include <poll.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/devices/device_kind.h"
#include "platform/backend/devices/input_devices.h"

struct udev;
struct udev_monitor;

namespace devices {

class Devices final : public InputDevices {
public:
    explicit Devices(std::function<void(const backend::Event&)> push);
    ~Devices() override;
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Opens the keyboards and pointers in folder; with hotplug, follows the
    // devices that come and go there.
    void Open(const std::filesystem::path& folder, bool hotplug) override;
    void Close() override;
    bool Reading() const override { return !open_.empty(); }
    // Device nodes that the user may not read.
    int Refused() const override { return refused_; }

    // For the poll loop: appends the descriptors, then handles what poll
    // found on them (the same entries, in the same order).
    void AddPollFds(std::vector<pollfd>& fds) const override;
    void Handle(std::span<const pollfd> polled) override;

    // A node that appeared in the folder, or went.
    void Added(const std::filesystem::path& node);
    void Removed(const std::filesystem::path& node);
    // Reads a descriptor already open on a wanted device, and closes it
    // when done.
    void Adopt(int fd, const std::filesystem::path& node);

private:
    struct Device;
    void Read(Device& d);
    void TakeHotplug();

    std::function<void(const backend::Event&)> push_;
    std::filesystem::path folder_;
    std::vector<std::unique_ptr<Device>> open_;
    int refused_ = 0;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

}  // namespace devices
