// The show state, carried out: the window manager's word is read from the
// window's properties and handed to the machine of show_track, and the
// requests it returns are made here, as they come.
#include <algorithm>

#include "platform/backend/x11/wm_io.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

using backend::Event;

namespace {

bool Lists(const std::vector<unsigned long>& items, Atom atom) {
    return std::find(items.begin(), items.end(), atom) != items.end();
}

}  // namespace

DesktopWord X11Backend::ReadWord(const WindowRecord& w) {
    const std::vector<unsigned long> wmState = ReadLongs(dpy_, w.xid, atoms_.wmState, atoms_.wmState, 2);
    const std::vector<unsigned long> states = ReadLongs(dpy_, w.xid, atoms_.netWmState, XA_ATOM, 64);
    DesktopWord word;
    word.focused = Lists(states, atoms_.netWmStateFocused);
    const long state = wmState.empty() ? WithdrawnState : static_cast<long>(wmState[0]);
    if (state == IconicState) word.show = DesktopShow::Minimized;
    if (state == NormalState)
        word.show = Lists(states, atoms_.netWmStateHidden) ? DesktopShow::Minimized : DesktopShow::Normal;
    return word;
}

// Read again for every window shown: the window manager may have started,
// or been replaced, since the last one.
void X11Backend::ReadWindowManager() {
    wm_.running = WindowManagerRunning();
    const std::vector<unsigned long> supported = ReadLongs(dpy_, root_, atoms_.netSupported, XA_ATOM, 1024);
    wm_.offersMinimize = OffersMinimize(!supported.empty(), Lists(supported, atoms_.netWmActionMinimize),
                                        Lists(supported, atoms_.netWmAllowedActions));
}

void X11Backend::WriteStates(const WindowRecord& w) {
    std::vector<Atom> states;
    for (NetState s : StatesAtMap(w.show)) {
        switch (s) {
        case NetState::kModal: states.push_back(atoms_.netWmStateModal); break;
        case NetState::kAbove: states.push_back(atoms_.netWmStateAbove); break;
        case NetState::kDemandsAttention: states.push_back(atoms_.netWmStateDemandsAttention); break;
        case NetState::kHidden: states.push_back(atoms_.netWmStateHidden); break;
        }
    }
    XChangeProperty(dpy_, w.xid, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// The server paints the background the moment the window is mapped, before
// any frame of it can be taken: the last picture, then, not a blank.
void X11Backend::SetBackgroundPicture(WindowRecord& w) {
    if (!w.image) return;
    Pixmap picture = XCreatePixmap(dpy_, w.xid, w.image->Width(), w.image->Height(), format_.depth);
    w.image->Put(picture, gc_, {0, 0, w.image->Width(), w.image->Height()});
    XSetWindowBackgroundPixmap(dpy_, w.xid, picture);
    // The window holds it now.
    XFreePixmap(dpy_, picture);
    w.pictureBackground = true;
}

void X11Backend::DropPicture(WindowRecord& w) {
    w.image.reset();
    if (!w.pictureBackground) return;
    XSetWindowBackground(dpy_, w.xid, WhitePixel(dpy_, screen_));
    w.pictureBackground = false;
}

void X11Backend::Carry(WindowRecord& w, const ShowActions& actions) {
    Time now = CurrentTime;
    for (Act act : actions) {
        switch (act) {
        case Act::DropPicture: DropPicture(w); break;
        case Act::AboveOn:
        case Act::AboveOff: SendStateMessage(w, act == Act::AboveOn, atoms_.netWmStateAbove); break;
        case Act::DemandAttentionOn:
        case Act::DemandAttentionOff:
            SendStateMessage(w, act == Act::DemandAttentionOn, atoms_.netWmStateDemandsAttention);
            break;
        case Act::IconicHint:
        case Act::NormalHint: SetInitialState(w, act == Act::IconicHint); break;
        case Act::UserTimeZero: SetUserTime(w, 0); break;
        case Act::Withdraw: XWithdrawWindow(dpy_, w.xid, screen_); break;
        case Act::WriteStates: WriteStates(w); break;
        case Act::Map:
            XMapWindow(dpy_, w.xid);
            GiveIconUnmanaged(w);
            break;
        case Act::MapRaised:
            SetBackgroundPicture(w);
            XMapRaised(dpy_, w.xid);
            GiveIconUnmanaged(w);
            break;
        case Act::Raise: XRaiseWindow(dpy_, w.xid); break;
        case Act::Iconify: XIconifyWindow(dpy_, w.xid, screen_); break;
        case Act::Activate:
            now = ServerTime();
            SetUserTime(w, now);
            XRaiseWindow(dpy_, w.xid);
            break;
        case Act::AskFocus: SendActiveWindowMessage(w, now); break;
        case Act::WatchOn:
        case Act::WatchOff:
            XSelectInput(dpy_, w.xid, act == Act::WatchOn ? kEventMask | PropertyChangeMask : kEventMask);
            break;
        case Act::ReportIconified: Push({.kind = Event::Kind::Iconified, .window = w.id}); break;
        case Act::ReportRestored: Push({.kind = Event::Kind::Restored, .window = w.id}); break;
        }
    }
}

// Without a window manager there is nobody to hold up, and one that comes
// later finds all the sizes.
void X11Backend::GiveIconUnmanaged(WindowRecord& w) {
    if (!wm_.running) GiveLaterIcon(w);
}

void X11Backend::OnMapped(WindowRecord& w, bool mapped) {
    Carry(w, Hear(w.show, ReadWord(w), mapped, wm_, NowMs()));
    // Shown on the screen, the window has been taken on, WM_STATE or not.
    if (mapped || w.show.managed) GiveLaterIcon(w);
}

void X11Backend::OnProperty(WindowRecord& w, const XPropertyEvent& e) {
    if (e.atom != atoms_.wmState && e.atom != atoms_.netWmState) return;
    Carry(w, Hear(w.show, ReadWord(w), std::nullopt, wm_, NowMs()));
    if (w.show.managed) GiveLaterIcon(w);
}

void X11Backend::OnFocus(WindowRecord& w, bool in) { Carry(w, Focus(w.show, in)); }

void X11Backend::MapWaitingWindows() {
    for (auto& [id, w] : windows_)
        if (w->show.awaitingPicture) Carry(*w, Pictured(w->show, wm_, NowMs()));
}

std::optional<uint64_t> X11Backend::NextDeadline() const {
    std::optional<uint64_t> next;
    for (const auto& [id, w] : windows_)
        if (auto at = Deadline(w->show)) next = std::min(next.value_or(*at), *at);
    return next;
}

void X11Backend::PassDeadlines() {
    const uint64_t now = NowMs();
    for (auto& [id, w] : windows_)
        if (auto at = Deadline(w->show); at && *at <= now) Carry(*w, PassDeadline(w->show, ReadWord(*w), wm_, now));
    XFlush(dpy_);
}

}  // namespace x11
