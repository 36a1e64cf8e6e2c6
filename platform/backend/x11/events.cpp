// X events turned into the layer's events: keys, buttons, motion, exposure,
// focus and the show state.
#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

using backend::Event;

void X11Backend::Translate(XEvent& e) {
    if (auto raw = global_.Translate(e)) {
        if (raw->global) Push(*raw->global);
        if (raw->moved) {
            // One move is enough until the rest is over.
            pointer_.Moved(NowMs());
            global_.WatchMotion(false);
        }
        return;
    }
    if (screens_.Translate(e)) {
        Push({.kind = Event::Kind::ScreenChanged});
        return;
    }
    if (e.type == shmCompletion_) {
        // Puts go to a window or to its background picture: the image knows
        // its own segment.
        for (auto& [id, w] : windows_)
            if (w->image) w->image->OnCompletion(e);
        return;
    }
    WindowRecord* w = FindX(e.xany.window);
    if (!w) return;
    switch (e.type) {
    case KeyPress:
    case KeyRelease:
        OnKey(*w, e.xkey, e.type == KeyPress);
        break;
    case ButtonPress:
    case ButtonRelease:
        OnButton(*w, e.xbutton, e.type == ButtonPress);
        break;
    case MotionNotify: {
        Event ev{.kind = Event::Kind::Motion, .window = w->id};
        ev.x = e.xmotion.x;
        ev.y = e.xmotion.y;
        Push(ev);
        break;
    }
    case kFocusIn:
    case kFocusOut:
        // Focus moving because of a grab (a window manager's move, a menu)
        // is no change of the active window.
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || e.xfocus.detail == NotifyPointer) break;
        if (e.type == kFocusOut) keysDown_.reset();
        OnFocus(*w, e.type == kFocusIn);
        Push({.kind = e.type == kFocusIn ? Event::Kind::FocusIn : Event::Kind::FocusOut, .window = w->id});
        break;
    case kExpose:
        OnExpose(*w, e.xexpose);
        break;
    case MapNotify:
        OnMapped(*w, true);
        break;
    case UnmapNotify:
        OnMapped(*w, false);
        break;
    case PropertyNotify:
        OnProperty(*w, e.xproperty);
        break;
    case ConfigureNotify:
        w->width = e.xconfigure.width;
        w->height = e.xconfigure.height;
        break;
    case ClientMessage:
        if (e.xclient.message_type == atoms_.wmProtocols &&
            static_cast<Atom>(e.xclient.data.l[0]) == atoms_.wmDeleteWindow)
            Push({.kind = Event::Kind::Close, .window = w->id});
        break;
    }
}

void X11Backend::OnKey(WindowRecord& w, XKeyEvent& e, bool press) {
    if (!press && !detectableRepeat_ && XEventsQueued(dpy_, QueuedAfterReading) > 0) {
        // Without detectable repeat the server sends each repeat as a release
        // and a press with the same time: drop the release.
        XEvent next;
        XPeekEvent(dpy_, &next);
        if (next.type == KeyPress && next.xkey.keycode == e.keycode && next.xkey.time == e.time) return;
    }
    Event ev{.kind = press ? Event::Kind::KeyDown : Event::Kind::KeyUp, .window = w.id};
    ev.vk = VirtualKeyFromKeysym(static_cast<uint32_t>(XLookupKeysym(&e, 0)));
    ev.shift = e.state & ShiftMask;
    ev.control = e.state & ControlMask;
    ev.alt = (e.state & Mod1Mask) || ev.vk == VK_MENU;
    const unsigned code = e.keycode & 0xFF;
    if (press) {
        KeySym sym = NoSymbol;
        unsigned int consumed = 0;
        if (!XkbLookupKeySym(dpy_, static_cast<KeyCode>(e.keycode), e.state, &consumed, &sym)) sym = NoSymbol;
        ev.ch = CharacterTyped(ev.vk, static_cast<uint32_t>(sym), (e.state & ControlMask) && !(consumed & ControlMask));
        ev.repeat = keysDown_.test(code);
        keysDown_.set(code);
    } else {
        keysDown_.reset(code);
    }
    Push(ev);
    if (watchingGlobal_ && GlobalInputReach() == backend::InputReach::OwnWindows && !ev.repeat)
        Push({.kind = Event::Kind::GlobalKey, .window = w.id, .vk = ev.vk, .up = !press});
}

void X11Backend::OnButton(WindowRecord& w, const XButtonEvent& e, bool press) {
    if (e.button == Button4 || e.button == Button5) {
        if (press) {
            Event ev{.kind = Event::Kind::Wheel, .window = w.id, .x = e.x, .y = e.y};
            ev.delta = e.button == Button4 ? 1 : -1;
            Push(ev);
        }
        return;
    }
    if (e.button < Button1 || e.button > Button3) return;
    Event ev{.kind = press ? Event::Kind::ButtonDown : Event::Kind::ButtonUp, .window = w.id};
    ev.button = static_cast<int>(e.button);
    ev.x = e.x;
    ev.y = e.y;
    ev.shift = e.state & ShiftMask;
    ev.control = e.state & ControlMask;
    ev.alt = e.state & Mod1Mask;
    Push(ev);
    if (watchingGlobal_ && GlobalInputReach() == backend::InputReach::OwnWindows)
        Push({.kind = Event::Kind::GlobalButton, .window = w.id, .up = !press, .button = ev.button});
}

void X11Backend::OnExpose(WindowRecord& w, const XExposeEvent& e) {
    // The rectangle is given by its edges: an exposed 30 x 40 area at (10, 20) is put back as (10,
    // 20, 40, 60).
    if (w.image) {
        // The last presented pixels are still here: show them again without
        // troubling the layer.
        w.image->Put(w.xid, gc_, {e.x, e.y, e.x + e.width, e.y + e.height});
    } else if (e.count == 0) {
        // count tells how many Expose events are still to follow, so a batch asks the layer to
        // paint only once, at its last.
        Push({.kind = Event::Kind::Expose, .window = w.id});
    }
}

}  // namespace x11
