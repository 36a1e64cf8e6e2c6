// The show state from the window manager's own word. Some desktops unmap a
// minimized window, others keep it mapped and say so only in WM_STATE and
// _NET_WM_STATE_HIDDEN; a map or unmap alone may be a reparenting (a window
// manager starting or ending), never a minimize.
#include <algorithm>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

using backend::Event;
using backend::ShowState;

DesktopShow X11Backend::ReadDesktopShow(const WindowRecord& w, bool* focused) {
    Atom type = kNone;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long wmState = WithdrawnState;
    if (XGetWindowProperty(dpy_, w.xid, atoms_.wmState, 0, 2, False, atoms_.wmState, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32 && count >= 1)
        wmState = reinterpret_cast<const long*>(data)[0];
    if (data) XFree(data);
    data = nullptr;
    bool hidden = false;
    *focused = false;
    if (XGetWindowProperty(dpy_, w.xid, atoms_.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        hidden = std::find(states, states + count, atoms_.netWmStateHidden) != states + count;
        *focused = std::find(states, states + count, atoms_.netWmStateFocused) != states + count;
    }
    if (data) XFree(data);
    if (wmState == IconicState) return DesktopShow::Minimized;
    if (wmState == NormalState) return hidden ? DesktopShow::Minimized : DesktopShow::Normal;
    return DesktopShow::Unknown;
}

void X11Backend::WatchProperties(WindowRecord& w, bool watch) {
    if (w.watchingProperties == watch) return;
    w.watchingProperties = watch;
    XSelectInput(dpy_, w.xid, watch ? kEventMask | PropertyChangeMask : kEventMask);
}

void X11Backend::FollowDesktop(WindowRecord& w) {
    bool focused = false;
    const DesktopShow desktop = ReadDesktopShow(w, &focused);
    if (focused) OnFocusIn(w);
    // An unmapped window that the window manager has iconified comes back
    // only through a map: its caption writes need not wake the program.
    WatchProperties(w, w.mapped || desktop == DesktopShow::Normal);
    w.managed = desktop != DesktopShow::Unknown;
    const bool restoring = w.show.asked == ShowState::Normal;
    const ShowAnswer answer = HearDesktop(w.show, desktop, NowMs());
    if (answer.iconify) XIconifyWindow(dpy_, w.xid, screen_);
    if (restoring && !w.show.asked && w.image) {
        // A compositor that kept the window mapped while minimized shows
        // what it last took from it; the pixels drawn since go in again.
        PutAll(w);
        // The compositor may put it on the screen only after saying so, with
        // none of the frames drawn before: once more when the focus comes.
        w.putWhenFocused = !w.focused;
    }
    if (!answer.report) return;
    if (*answer.report == Event::Kind::Iconified) {
        w.image.reset();  // the layer repaints the whole window on restore
        SetAbove(w, false);
    }
    Push({.kind = *answer.report, .window = w.id});
}

void X11Backend::OnMapped(WindowRecord& w, bool mapped) {
    w.mapped = mapped;
    if (mapped) WatchProperties(w, true);
    FollowDesktop(w);
}

void X11Backend::OnProperty(WindowRecord& w, const XPropertyEvent& e) {
    if (e.atom == atoms_.wmState || e.atom == atoms_.netWmState) FollowDesktop(w);
}

void X11Backend::PutAll(WindowRecord& w) {
    if (w.image) w.image->Put(w.xid, gc_, {0, 0, w.image->Width(), w.image->Height()});
}

void X11Backend::OnFocusIn(WindowRecord& w) {
    if (!w.focused && w.putWhenFocused) PutAll(w);
    w.putWhenFocused = false;
    w.focused = true;
    w.focusAskedAtMs.reset();
    if (w.demandsAttention) DemandAttention(w, false);
}

void X11Backend::Ask(WindowRecord& w, ShowState state) {
    w.show.asked = state;
    w.show.askedAtMs = NowMs();
    // The answer may come as a property change alone.
    WatchProperties(w, true);
}

void X11Backend::Withdraw(WindowRecord& w) {
    w.show.withdrawn = true;
    w.show.asked.reset();
    XWithdrawWindow(dpy_, w.xid, screen_);
}

void X11Backend::SetAbove(WindowRecord& w, bool above) {
    if (w.above == above) return;
    w.above = above;
    SendStateMessage(w, above, atoms_.netWmStateAbove);
}

void X11Backend::DemandAttention(WindowRecord& w, bool demand) {
    w.demandsAttention = demand;
    SendStateMessage(w, demand, atoms_.netWmStateDemandsAttention);
}

std::optional<uint64_t> X11Backend::NextDeadline() const {
    std::optional<uint64_t> next;
    auto take = [&next](uint64_t at) { next = next ? std::min(*next, at) : at; };
    for (const auto& [id, w] : windows_) {
        if (w->show.asked) take(w->show.askedAtMs + kAnswerMs);
        if (w->focusAskedAtMs) take(*w->focusAskedAtMs + kAnswerMs);
    }
    return next;
}

void X11Backend::PassDeadlines() {
    const uint64_t now = NowMs();
    for (auto& [id, w] : windows_) {
        if (w->show.asked && now >= w->show.askedAtMs + kAnswerMs) {
            // A fresh look before the request counts as refused: its answer
            // may be on its way, and a window taken off the screen has been
            // dealt with, whatever WM_STATE says yet.
            FollowDesktop(*w);
            if (w->show.asked == ShowState::Minimized && !w->mapped) w->show.asked.reset();
        }
        switch (CheckAnswered(w->show, now)) {
        case Overdue::Withdraw:
            noMinimize_ = true;
            XWithdrawWindow(dpy_, w->xid, screen_);
            break;
        case Overdue::DemandAttention: DemandAttention(*w, true); break;
        case Overdue::None: break;
        }
        if (w->focusAskedAtMs && now >= *w->focusAskedAtMs + kAnswerMs) {
            // The compositor refused the focus: the window is on top at least
            // and asks for the user's attention.
            w->focusAskedAtMs.reset();
            if (!w->demandsAttention) DemandAttention(*w, true);
        }
    }
    XFlush(dpy_);
}

}  // namespace x11
