#include "platform/backend/x11/show_track.h"

namespace x11 {

using backend::Event;
using backend::ShowState;

ShowAnswer HearDesktop(ShowTrack& t, DesktopShow desktop, uint64_t nowMs) {
    ShowAnswer answer;
    // No word (no window manager, or the window is withdrawn): a map or an
    // unmap alone is no minimize, it may be a reparenting.
    if (desktop == DesktopShow::Unknown) return answer;
    const ShowState now = desktop == DesktopShow::Minimized ? ShowState::Minimized : ShowState::Normal;
    if (t.asked) {
        if (now == *t.asked) {
            t.asked.reset();
        } else if (*t.asked == ShowState::Minimized && !t.iconifySent) {
            // The window manager showed a window that asked to start iconic.
            answer.iconify = true;
            t.iconifySent = true;
        }
        return answer;
    }
    if (t.shown == ShowState::Hidden || t.withdrawn || now == t.shown) return answer;
    if (now == ShowState::Normal && nowMs < t.iconicStartUntilMs && !t.iconifySent) {
        answer.iconify = true;
        t.iconifySent = true;
        t.asked = ShowState::Minimized;
        t.askedAtMs = nowMs;
        return answer;
    }
    t.shown = now;
    answer.report = now == ShowState::Minimized ? Event::Kind::Iconified : Event::Kind::Restored;
    return answer;
}

Overdue CheckAnswered(ShowTrack& t, uint64_t nowMs) {
    if (!t.asked || nowMs < t.askedAtMs + kAnswerMs) return Overdue::None;
    const ShowState asked = *t.asked;
    t.asked.reset();
    if (asked != ShowState::Minimized) return Overdue::DemandAttention;
    // A desktop without minimize (a tiling compositor): the window leaves
    // the screen until the layer shows it again.
    t.withdrawn = true;
    return Overdue::Withdraw;
}

}  // namespace x11
