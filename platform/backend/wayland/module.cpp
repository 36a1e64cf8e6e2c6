// The entry of the module backend-wayland.so.
#include "platform/backend/wayland/idle_notices.h"

extern "C" __attribute__((visibility("default"))) void KvOpenCompositorIdle(
    std::function<uint64_t()> clock, std::unique_ptr<wayland::CompositorIdle>& out) {
    out = std::make_unique<wayland::IdleNotices>(std::move(clock));
}
