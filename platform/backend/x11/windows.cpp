#include <unistd.h>

#include <algorithm>

#include "platform/backend/x11/cursor.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"
#include "platform/kernel/program_name.h"

namespace x11 {

using backend::ShowState;

namespace {

int Width(const RECT& r) { return std::max<LONG>(r.right - r.left, 1); }
int Height(const RECT& r) { return std::max<LONG>(r.bottom - r.top, 1); }

}  // namespace

WindowRecord* X11Backend::Find(backend::WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowRecord* X11Backend::FindX(Window xid) {
    auto it = byXid_.find(xid);
    return it == byXid_.end() ? nullptr : Find(it->second);
}

void X11Backend::CreateWindow(const backend::WindowDesc& desc) {
    if (Find(desc.id)) DestroyWindow(desc.id);
    auto w = std::make_unique<WindowRecord>();
    w->id = desc.id;
    w->resizable = desc.resizable;
    w->dialog = desc.dialog;
    w->width = Width(desc.client);
    w->height = Height(desc.client);

    XSetWindowAttributes attrs{};
    attrs.background_pixel = WhitePixel(dpy_, screen_);
    attrs.bit_gravity = NorthWestGravity;
    attrs.event_mask = kEventMask;
    w->xid = XCreateWindow(dpy_, root_, desc.frame.left, desc.frame.top, w->width, w->height, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask, &attrs);

    XSetWMProtocols(dpy_, w->xid, &atoms_.wmDeleteWindow, 1);
    static std::string resName = kv::ProgramName(), resClass = kv::ProgramTitle();
    XClassHint cls{resName.data(), resClass.data()};
    XSetClassHint(dpy_, w->xid, &cls);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(dpy_, w->xid, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    SetSizeHints(*w, desc.frame);
    SetInitialState(*w, false);
    SetDialogProperties(*w, desc.owner ? Find(desc.owner) : nullptr);
    SetFrameFunctions(*w, desc);

    byXid_[w->xid] = desc.id;
    windows_[desc.id] = std::move(w);
    SetTitle(desc.id, desc.title);
}

void X11Backend::DestroyWindow(backend::WindowId id) {
    WindowRecord* w = Find(id);
    if (!w) return;
    w->image.reset();
    if (w->cursor) XFreeCursor(dpy_, w->cursor);
    XDestroyWindow(dpy_, w->xid);
    byXid_.erase(w->xid);
    windows_.erase(id);
}

void X11Backend::SetTitle(backend::WindowId id, const std::string& title) {
    WindowRecord* w = Find(id);
    if (!w) return;
    QuietWrites quiet(dpy_, *w);
    // The caption is also the icon's text.
    SetTextProperty(w->xid, XA_WM_NAME, atoms_.netWmName, title);
    SetTextProperty(w->xid, XA_WM_ICON_NAME, atoms_.netWmIconName, title);
}

void X11Backend::SetShowState(backend::WindowId id, ShowState state, bool activate) {
    WindowRecord* w = Find(id);
    if (!w) return;
    ShowTrack& t = w->show;
    const ShowState before = t.shown;
    t.shown = state;
    switch (state) {
    case ShowState::Hidden:
        w->image.reset();
        t.asked.reset();
        t.withdrawn = false;
        if (before != ShowState::Hidden) XWithdrawWindow(dpy_, w->xid, screen_);
        break;
    case ShowState::Minimized:
        // A minimized window is not seen: its pixels are drawn again on restore.
        w->image.reset();
        w->focusAskedAtMs.reset();
        SetAbove(*w, false);
        if (before == ShowState::Minimized) break;
        if (noMinimize_ && before == ShowState::Normal) {
            Withdraw(*w);
        } else if (before == ShowState::Hidden || t.withdrawn) {
            // Should the window manager show it all the same, it must not
            // take the focus before it is iconified.
            SetInitialState(*w, true);
            SetUserTime(*w, 0);
            t.withdrawn = false;
            t.iconifySent = false;
            XMapWindow(dpy_, w->xid);
            Ask(*w, state);
            t.iconicStartUntilMs = t.askedAtMs + kIconicStartMs;
        } else {
            SetInitialState(*w, true);
            XIconifyWindow(dpy_, w->xid, screen_);
            t.iconifySent = true;
            Ask(*w, state);
        }
        break;
    case ShowState::Normal:
        // The program brings its own window forward (a break): over
        // maximized and fullscreen windows, until it is minimized again.
        if (before == ShowState::Minimized && activate && !w->dialog) SetAbove(*w, true);
        if (before != ShowState::Normal || t.withdrawn) SetInitialState(*w, false);
        if ((before == ShowState::Hidden || t.withdrawn) && !activate) SetUserTime(*w, 0);
        t.withdrawn = false;
        XMapRaised(dpy_, w->xid);
        if (activate) Activate(id);
        if (before != ShowState::Normal) Ask(*w, state);
        break;
    }
    XFlush(dpy_);
}

void X11Backend::MoveWindow(backend::WindowId id, const RECT& frame, const RECT& client) {
    WindowRecord* w = Find(id);
    if (!w) return;
    w->width = Width(client);
    w->height = Height(client);
    SetSizeHints(*w, frame);
    XMoveResizeWindow(dpy_, w->xid, frame.left, frame.top, w->width, w->height);
}

void X11Backend::Activate(backend::WindowId id) {
    WindowRecord* w = Find(id);
    if (!w) return;
    // Focus-stealing prevention compares times: the request carries the
    // server's time now, later than anything the user did elsewhere.
    const Time now = ServerTime();
    SetUserTime(*w, now);
    XRaiseWindow(dpy_, w->xid);
    if (WindowManagerRunning()) {
        SendActiveWindowMessage(*w, now);
        if (!w->focused) w->focusAskedAtMs = NowMs();
    }
}

void X11Backend::SetCursor(backend::WindowId id, backend::PixelView shape, const uint8_t* mask, POINT hotSpot) {
    WindowRecord* w = Find(id);
    if (!w) return;
    Cursor old = w->cursor;
    w->cursor = 0;
    if (shape.pixels && shape.width > 0 && shape.height > 0) {
        w->cursor = CreateCursor(dpy_, root_, shape, mask, hotSpot);
        XDefineCursor(dpy_, w->xid, w->cursor);
    } else {
        XUndefineCursor(dpy_, w->xid);
    }
    if (old) XFreeCursor(dpy_, old);
}

void X11Backend::Present(backend::WindowId id, backend::PixelView surface, const RECT& damage) {
    WindowRecord* w = Find(id);
    if (!w || !surface.pixels || w->show.shown != ShowState::Normal) return;
    RECT area = damage;
    if (!w->image || w->image->Width() < surface.width || w->image->Height() < surface.height) {
        w->image = Image::Create(dpy_, format_, surface.width, surface.height, shmCompletion_);
        if (!w->image) return;
        // A fresh image holds nothing yet: all of the surface goes in.
        area = {0, 0, surface.width, surface.height};
    }
    w->image->Copy(surface, area);
    w->image->Put(w->xid, gc_, area);
    XFlush(dpy_);
}

}  // namespace x11
