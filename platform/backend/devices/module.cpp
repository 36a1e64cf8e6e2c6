// The entry of the module backend-devices.so.
#include "platform/backend/devices/devices.h"

extern "C" __attribute__((visibility("default"))) void KvOpenInputDevices(
    std::function<void(const backend::Event&)> push, std::unique_ptr<devices::InputDevices>& out) {
    out = std::make_unique<devices::Devices>(std::move(push));
}
