// The backend's top-level windows: made, destroyed, titled, shown, activated,
// given a cursor, and their pixels presented.
#include <unistd.h>

#include <algorithm>

#include "platform/backend/x11/cursor.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"
#include "platform/kernel/program_name.h"

namespace x11 {

using backend::ShowState;

namespace {

// At least 1, since X refuses a window of zero width or height: left 10 and right 10 give 1.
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
    w->show = TrackFor(desc);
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
    // This entry goes first, because erasing from windows_ frees the record that w points to.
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
    ReadWindowManager();
    Carry(*w, Show(w->show, state, activate, wm_, NowMs()));
    XFlush(dpy_);
}

void X11Backend::MoveWindow(backend::WindowId id, const RECT& frame, const RECT& client) {
    WindowRecord* w = Find(id);
    if (!w) return;
    w->width = Width(client);
    w->height = Height(client);
    // The hints go out before the resize, as a window manager may hold the new size to the limits
    // it last read.
    SetSizeHints(*w, frame);
    XMoveResizeWindow(dpy_, w->xid, frame.left, frame.top, w->width, w->height);
}

void X11Backend::Activate(backend::WindowId id) {
    WindowRecord* w = Find(id);
    if (!w) return;
    wm_.running = WindowManagerRunning();
    Carry(*w, x11::Activate(w->show, wm_, NowMs()));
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
        // Asked at the first picture, not at start: a window shown
        // minimized has none.
        if (!shmAsked_) {
            shmAsked_ = true;
            if (XShmQueryExtension(dpy_)) shmCompletion_ = XShmGetEventBase(dpy_) + ShmCompletion;
        }
        w->image = Image::Create(dpy_, format_, surface.width, surface.height, shmCompletion_);
        if (!w->image) return;
        // A fresh image holds nothing yet: all of the surface goes in.
        area = {0, 0, surface.width, surface.height};
    }
    w->image->Copy(surface, area);
    if (w->show.awaitingPicture)
        Carry(*w, Pictured(w->show, wm_, NowMs()));
    else
        w->image->Put(w->xid, gc_, area);
    XFlush(dpy_);
}

}  // namespace x11
