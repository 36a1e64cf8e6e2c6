// The show state the layer believes in, held against the window manager's
// own word (WM_STATE and _NET_WM_STATE_HIDDEN). Plain logic without Xlib.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend/backend.h"

namespace x11 {

enum class DesktopShow { Unknown, Normal, Minimized };

// How long a window manager may take to carry out a request before the
// backend takes it as refused.
inline constexpr uint64_t kAnswerMs = 1500;

struct ShowTrack {
    // What the layer believes; a change the desktop makes on its own is
    // reported, one the layer asked for is not echoed back.
    backend::ShowState shown = backend::ShowState::Hidden;
    // A state the layer asked for that the window manager has not confirmed
    // yet: until it does, its reports answer older requests.
    std::optional<backend::ShowState> asked;
    uint64_t askedAtMs = 0;
    bool iconifySent = false;
    bool withdrawn = false;  // hidden in place of a minimize the desktop lacks
};

struct ShowAnswer {
    std::optional<backend::Event::Kind> report;  // Iconified or Restored, for the layer
    bool iconify = false;                        // ask the window manager to iconify now
};

ShowAnswer HearDesktop(ShowTrack& t, DesktopShow desktop);

enum class Overdue { None, Withdraw, DemandAttention };
// A request the window manager has left unanswered for too long.
Overdue CheckAnswered(ShowTrack& t, uint64_t nowMs);

}  // namespace x11
