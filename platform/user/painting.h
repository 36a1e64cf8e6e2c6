// Invalid regions, paint messages and presentation. Not for the program.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/user/window.h"

namespace user {

// The next window that needs painting, as a WM_PAINT message.
bool TakePaint(MSG* msg);
// Brings the layer's record in line with a minimize or restore that the
// desktop has already made.
void SetIconicFromDesktop(Window& w, bool iconic);
// After a minimize, once no timer is due within kSettleMs (the start-up's
// icon animation is over, the heartbeat alone goes on), the memory the
// program used meanwhile goes back to the system.
inline constexpr uint64_t kSettleMs = 500;
void SettleIfQuiet(std::optional<uint64_t> nextTimerInMs);
// Makes the surface of a shown top-level window fit it, repainting it whole
// when it had none.
void EnsureSurface(Window& top);

}  // namespace user
