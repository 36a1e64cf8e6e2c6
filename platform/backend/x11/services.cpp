// The session bus, a compositor's idle notices and the input devices, each
// from its module (modules.h) when first needed.
#include <sys/stat.h>

#include <cstdlib>

#include "platform/backend/x11/modules.h"
#include "platform/backend/x11/session.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/kernel/program_name.h"

namespace x11 {

bus::SessionBus* X11Backend::Bus() {
    if (bus_ || busLooked_) return bus_.get();
    busLooked_ = true;
    const auto exists = [](const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    };
    if (!SessionBusMayAnswer(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"), exists))
        return nullptr;
    if (auto* open = ModuleFunction<decltype(KvOpenSessionBus)>(bus::kModule, "KvOpenSessionBus"))
        open({kv::ProgramTitle(), kv::ProgramName()}, [this](const backend::Event& e) { PushCommand(e); }, bus_);
    return bus_.get();
}

void X11Backend::OpenCompositor(const char* display) {
    if (auto* open = ModuleFunction<decltype(KvOpenCompositorIdle)>(wayland::kModule, "KvOpenCompositorIdle")) {
        open([this] { return NowMs(); }, compositor_);
        compositor_->Open(display);
    }
}

devices::InputDevices* X11Backend::Devices() {
    if (!devices_)
        if (auto* open = ModuleFunction<decltype(KvOpenInputDevices)>(devices::kModule, "KvOpenInputDevices"))
            open([this](const backend::Event& e) { Push(e); }, devices_);
    return devices_.get();
}

void X11Backend::ShowStatusItem(const backend::StatusItem& item) {
    if (bus::SessionBus* b = Bus()) b->ShowStatusItem(item);
}

void X11Backend::ShowNotice(uint32_t id, const backend::Notice& notice) {
    if (bus::SessionBus* b = Bus()) b->ShowNotice(id, notice);
}

void X11Backend::WithdrawNotice(uint32_t id) {
    if (bus_) bus_->WithdrawNotice(id);
}

}  // namespace x11
