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
inline constexpr uint64_t kAnswerMs = 2500;
// How long after an iconic start a window manager's showing of the window
// is taken as its ignoring the hint, not as the user's restore.
inline constexpr uint64_t kIconicStartMs = 2000;

struct ShowTrack {
    // What the layer believes; a change the desktop makes on its own is
    // reported, one the layer asked for is not echoed back.
    backend::ShowState shown = backend::ShowState::Hidden;
    // A state the layer asked for that the window manager has not confirmed
    // yet: until it does, its reports answer older requests.
    std::optional<backend::ShowState> asked;
    uint64_t askedAtMs = 0;
    bool iconifySent = false;
    // A window mapped to start iconic: some window managers take the hint
    // at first and show the window a moment later all the same.
    uint64_t iconicStartUntilMs = 0;
    bool withdrawn = false;  // hidden in place of a minimize the desktop lacks
};

struct ShowAnswer {
    std::optional<backend::Event::Kind> report;  // Iconified or Restored, for the layer
    bool iconify = false;                        // ask the window manager to iconify now
};

ShowAnswer HearDesktop(ShowTrack& t, DesktopShow desktop, uint64_t nowMs);

enum class Overdue { None, Withdraw, DemandAttention };
// A request the window manager has left unanswered for too long.
Overdue CheckAnswered(ShowTrack& t, uint64_t nowMs);

}  // namespace x11
