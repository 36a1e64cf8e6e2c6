// The show-state machine's rules: what the window manager says and what the
// layer asks, in; the requests to make, out.
#include "platform/backend/x11/show_track.h"

#include <algorithm>

namespace x11 {

using backend::ShowState;

bool OffersMinimize(bool hasSupportedList, bool listsMinimizeAction, bool listsAllowedActions) {
    return !hasSupportedList || listsMinimizeAction || listsAllowedActions;
}

ShowTrack TrackFor(const backend::WindowDesc& desc) {
    ShowTrack t;
    t.dialog = desc.dialog;
    t.above = desc.dialog && !desc.owner;
    return t;
}

std::vector<NetState> StatesAtMap(const ShowTrack& t) {
    std::vector<NetState> states;
    if (t.dialog) states.push_back(NetState::kModal);
    if (t.above) states.push_back(NetState::kAbove);
    if (t.demandsAttention) states.push_back(NetState::kDemandsAttention);
    if (t.shown == ShowState::Minimized) states.push_back(NetState::kHidden);
    return states;
}

namespace {

void Append(ShowActions& to, const ShowActions& more) { to.insert(to.end(), more.begin(), more.end()); }

// The window manager's word can change while the window is mapped or
// Normal, or while a request waits for its answer, which may come as a
// property change alone. An unmapped iconified window comes back only
// through a map: its caption writes need not wake the program; nor do a
// mapped window's where a minimize would unmap it.
void Watch(ShowTrack& t, bool normal, bool unmapsIconic, ShowActions& out) {
    const bool watch = t.asked || (t.mapped ? !unmapsIconic : normal);
    if (t.watching == watch) return;
    t.watching = watch;
    out.push_back(watch ? Act::WatchOn : Act::WatchOff);
}

// A window manager that has the window is asked to change a state; for
// one that has it not, the property it reads at the map is written.
void TellState(const ShowTrack& t, Act change, ShowActions& out) {
    out.push_back(t.managed && !t.withdrawn ? change : Act::WriteStates);
}

void SetAbove(ShowTrack& t, bool above, ShowActions& out) {
    if (t.above == above) return;
    t.above = above;
    TellState(t, above ? Act::AboveOn : Act::AboveOff, out);
}

void SetDemandsAttention(ShowTrack& t, bool demand, ShowActions& out) {
    if (t.demandsAttention == demand) return;
    t.demandsAttention = demand;
    TellState(t, demand ? Act::DemandAttentionOn : Act::DemandAttentionOff, out);
}

void Ask(ShowTrack& t, ShowState state, uint64_t nowMs, ShowActions& out) {
    t.asked = state;
    t.askedAtMs = nowMs;
    Watch(t, false, false, out);
}

void FocusIn(ShowTrack& t, ShowActions& out) {
    t.focused = true;
    // A window manager that gives the focus asked for may leave the window
    // where it placed it, below the one focused before (mutter, over a
    // window kept above): focused now, it may raise itself.
    if (t.focusAskedAtMs) out.push_back(Act::Raise);
    t.focusAskedAtMs.reset();
    SetDemandsAttention(t, false, out);
}

// A window waiting to be shown is mapped once nothing holds it back.
ShowActions MapWhenReady(ShowTrack& t, const WindowManager& wm, uint64_t nowMs) {
    if (t.awaitingPicture || t.awaitingRelease || !t.pendingMap) return {};
    const bool activate = *t.pendingMap;
    t.pendingMap.reset();
    if (!activate) return {Act::WriteStates, Act::MapRaised};
    // The user time goes before the map: a window manager's focus-stealing
    // prevention reads it then, and places a window it does not focus
    // below the focused one.
    ShowActions out = Activate(t, wm, nowMs);
    out.insert(out.begin() + 1, {Act::WriteStates, Act::MapRaised});
    return out;
}

void Hide(ShowTrack& t, ShowState before, ShowActions& out) {
    out.push_back(Act::DropPicture);
    t.asked.reset();
    t.withdrawn = false;
    if (before != ShowState::Hidden) out.push_back(Act::Withdraw);
}

void Minimize(ShowTrack& t, ShowState before, const WindowManager& wm, uint64_t nowMs, ShowActions& out) {
    // A minimized window is not seen: its pixels are drawn again on restore.
    out.push_back(Act::DropPicture);
    t.focusAskedAtMs.reset();
    SetAbove(t, false, out);
    if (before == ShowState::Minimized) return;
    if (!wm.Minimizes()) {
        // Nothing would show it as an icon: it leaves the screen, or never
        // comes on it, until the layer shows it again.
        if (before == ShowState::Normal && !t.withdrawn) out.push_back(Act::Withdraw);
        t.withdrawn = true;
        t.asked.reset();
        return;
    }
    out.push_back(Act::IconicHint);
    if (before == ShowState::Hidden || t.withdrawn) {
        // Mapped iconic and hidden, with no user time: a window manager
        // that takes a user time of 0 as a refused focus would ask for the
        // user's attention.
        t.withdrawn = false;
        t.iconifySent = false;
        out.push_back(Act::WriteStates);
        out.push_back(Act::Map);
        Ask(t, ShowState::Minimized, nowMs, out);
        t.iconicStartUntilMs = nowMs + kIconicStartMs;
    } else {
        out.push_back(Act::Iconify);
        t.iconifySent = true;
        Ask(t, ShowState::Minimized, nowMs, out);
    }
}

// Whether the window, already on the screen, is to be activated now.
bool Restore(ShowTrack& t, ShowState before, bool activate, uint64_t nowMs, ShowActions& out) {
    // The program brings its own window forward (a break): over maximized
    // and fullscreen windows, until it is minimized again.
    if (before == ShowState::Minimized && activate && !t.dialog) SetAbove(t, true, out);
    const bool offScreen = before != ShowState::Normal || t.withdrawn;
    if (offScreen) out.push_back(Act::NormalHint);
    if ((before == ShowState::Hidden || t.withdrawn) && !activate) out.push_back(Act::UserTimeZero);
    t.withdrawn = false;
    if (offScreen && t.mapped) {
        // A compositor that keeps a minimized window mapped takes none of
        // its frames meanwhile, and would show the last one it took first:
        // the window comes back as a new one, with its picture.
        out.push_back(Act::Withdraw);
        t.awaitingRelease = true;
    }
    if (before != ShowState::Normal) Ask(t, ShowState::Normal, nowMs, out);
    if (t.mapped && !t.awaitingRelease) {
        out.push_back(Act::Raise);
        return activate;
    }
    t.awaitingPicture = true;
    t.pendingMap = activate;
    return false;
}

}  // namespace

ShowActions Show(ShowTrack& t, ShowState state, bool activate, const WindowManager& wm, uint64_t nowMs) {
    ShowActions out;
    if (t.pendingMap) {
        if (state == ShowState::Normal) {
            // Still on its way to the screen.
            t.pendingMap = *t.pendingMap || activate;
            return out;
        }
        // It never came on the screen: it is off it, as if never shown.
        t.pendingMap.reset();
        t.awaitingPicture = t.awaitingRelease = false;
        t.shown = ShowState::Hidden;
    }
    const ShowState before = t.shown;
    t.shown = state;
    switch (state) {
    case ShowState::Hidden: Hide(t, before, out); break;
    case ShowState::Minimized: Minimize(t, before, wm, nowMs, out); break;
    case ShowState::Normal:
        if (Restore(t, before, activate, nowMs, out)) Append(out, Activate(t, wm, nowMs));
        break;
    }
    return out;
}

ShowActions Activate(ShowTrack& t, const WindowManager& wm, uint64_t nowMs) {
    if (t.pendingMap) {
        t.pendingMap = true;
        return {};
    }
    // Focus-stealing prevention compares times: the request carries the
    // server's time now, later than anything the user did elsewhere.
    ShowActions out{Act::Activate};
    if (!wm.running) return out;
    out.push_back(Act::AskFocus);
    if (!t.focused) t.focusAskedAtMs = nowMs;
    return out;
}

ShowActions Pictured(ShowTrack& t, const WindowManager& wm, uint64_t nowMs) {
    t.awaitingPicture = false;
    return MapWhenReady(t, wm, nowMs);
}

namespace {

// The window manager's word against what the layer believes and asked.
void Follow(ShowTrack& t, DesktopShow desktop, uint64_t nowMs, ShowActions& out) {
    // No word (no window manager, or the window is withdrawn): a map or an
    // unmap alone is no minimize, it may be a reparenting.
    if (desktop == DesktopShow::Unknown) return;
    const ShowState now = desktop == DesktopShow::Minimized ? ShowState::Minimized : ShowState::Normal;
    if (t.asked) {
        if (now == *t.asked) {
            t.asked.reset();
        } else if (*t.asked == ShowState::Minimized && !t.iconifySent) {
            // The window manager showed a window that asked to start iconic.
            out.push_back(Act::Iconify);
            t.iconifySent = true;
        }
        return;
    }
    if (t.shown == ShowState::Hidden || t.withdrawn || now == t.shown) return;
    if (now == ShowState::Normal && nowMs < t.iconicStartUntilMs && !t.iconifySent) {
        out.push_back(Act::Iconify);
        t.iconifySent = true;
        Ask(t, ShowState::Minimized, nowMs, out);
        return;
    }
    t.shown = now;
    if (now == ShowState::Minimized) {
        // The layer repaints the whole window on restore.
        out.push_back(Act::DropPicture);
        SetAbove(t, false, out);
        out.push_back(Act::ReportIconified);
    } else {
        out.push_back(Act::ReportRestored);
    }
}

}  // namespace

// A window heard minimized while unmapped, and mapped again only after the
// first seconds of an iconic start (within which some window managers show
// a window they took as iconic), tells how this window manager keeps
// minimized windows.
static void LearnIconic(ShowTrack& t, DesktopShow word, WindowManager& wm, uint64_t nowMs) {
    if (t.mapped || t.withdrawn || t.awaitingRelease || t.shown == ShowState::Hidden) {
        if (t.mapped && t.iconicUnmappedAtMs && nowMs - *t.iconicUnmappedAtMs >= kIconicStartMs) wm.unmapsIconic = true;
        t.iconicUnmappedAtMs.reset();
    } else if (word == DesktopShow::Minimized && !t.iconicUnmappedAtMs) {
        t.iconicUnmappedAtMs = nowMs;
    }
}

ShowActions Hear(ShowTrack& t, const DesktopWord& word, std::optional<bool> mapped, WindowManager& wm,
                 uint64_t nowMs) {
    ShowActions out;
    if (mapped) t.mapped = *mapped;
    LearnIconic(t, word.show, wm, nowMs);
    if (word.focused && !t.focused) FocusIn(t, out);
    t.managed = word.show != DesktopShow::Unknown;
    if (t.awaitingRelease) {
        // Until the window manager has let go of the window, its word is
        // on the window as it was.
        if (t.mapped || t.managed) {
            Watch(t, false, wm.unmapsIconic, out);
            return out;
        }
        t.awaitingRelease = false;
        Append(out, MapWhenReady(t, wm, nowMs));
    }
    Follow(t, word.show, nowMs, out);
    Watch(t, word.show == DesktopShow::Normal, wm.unmapsIconic, out);
    return out;
}

ShowActions Focus(ShowTrack& t, bool in) {
    ShowActions out;
    if (in)
        FocusIn(t, out);
    else
        t.focused = false;
    return out;
}

std::optional<uint64_t> Deadline(const ShowTrack& t) {
    std::optional<uint64_t> next;
    if (t.asked) next = t.askedAtMs + kAnswerMs;
    if (t.focusAskedAtMs) next = std::min(next.value_or(UINT64_MAX), *t.focusAskedAtMs + kAnswerMs);
    return next;
}

ShowActions PassDeadline(ShowTrack& t, const DesktopWord& fresh, WindowManager& wm, uint64_t nowMs) {
    ShowActions out;
    if (t.asked && nowMs >= t.askedAtMs + kAnswerMs) {
        // A fresh look before the request counts as refused: its answer may
        // be on its way, and a window taken off the screen has been dealt
        // with, whatever WM_STATE says yet.
        out = Hear(t, fresh, std::nullopt, wm, nowMs);
        if (t.asked == ShowState::Minimized && !t.mapped) t.asked.reset();
    }
    if (t.awaitingRelease && t.asked && nowMs >= t.askedAtMs + kAnswerMs) {
        // A window manager that never lets go: the window is mapped all the
        // same, and the request's time starts again.
        t.awaitingRelease = false;
        t.askedAtMs = nowMs;
        Append(out, MapWhenReady(t, wm, nowMs));
    }
    if (t.asked && nowMs >= t.askedAtMs + kAnswerMs) {
        const ShowState asked = *t.asked;
        t.asked.reset();
        if (asked == ShowState::Minimized) {
            // A desktop without minimize after all: the window leaves the
            // screen until the layer shows it again.
            wm.refusedIconify = true;
            t.withdrawn = true;
            out.push_back(Act::Withdraw);
        } else {
            SetDemandsAttention(t, true, out);
        }
    }
    if (t.focusAskedAtMs && nowMs >= *t.focusAskedAtMs + kAnswerMs) {
        // The compositor refused the focus: the window is on top at least
        // and asks for the user's attention.
        t.focusAskedAtMs.reset();
        SetDemandsAttention(t, true, out);
    }
    return out;
}

}  // namespace x11
