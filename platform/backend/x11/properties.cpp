// What the window manager reads from a window: names, hints, type, icon.
#include <unistd.h>

#include <vector>

#include "platform/backend/x11/frame_hints.h"
#include "platform/backend/x11/wm_io.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

namespace {

// The layer's texts are Latin-1; EWMH names are UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

void X11Backend::SetTextProperty(Window xid, Atom legacy, Atom net, const std::string& text) {
    // STRING is Latin-1 by definition, so the old name needs no conversion.
    XChangeProperty(dpy_, xid, legacy, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    const std::string utf8 = Latin1ToUtf8(text);
    XChangeProperty(dpy_, xid, net, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

void X11Backend::SetSizeHints(const WindowRecord& w, const RECT& frame) {
    XSizeHints hints{};
    // The layer places its windows itself: the frame's top-left corner goes
    // where it says.
    hints.flags = PPosition | USPosition | PWinGravity;
    hints.x = frame.left;
    hints.y = frame.top;
    hints.win_gravity = NorthWestGravity;
    if (!w.resizable) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = w.width;
        hints.min_height = hints.max_height = w.height;
    }
    XSetWMNormalHints(dpy_, w.xid, &hints);
}

void X11Backend::SetInitialState(const WindowRecord& w, bool iconic) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = iconic ? IconicState : NormalState;
    XSetWMHints(dpy_, w.xid, &hints);
}

void X11Backend::SetDialogProperties(const WindowRecord& w, const WindowRecord* owner) {
    Atom type = w.show.dialog ? atoms_.netWmWindowTypeDialog : atoms_.netWmWindowTypeNormal;
    XChangeProperty(dpy_, w.xid, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    if (w.show.dialog && owner) XSetTransientForHint(dpy_, w.xid, owner->xid);
}

void X11Backend::SetFrameFunctions(const WindowRecord& w, const backend::WindowDesc& desc) {
    enum : unsigned long { kFunctions = 1, kDecorations = 2 };
    const FrameHints frame = FrameHintsOf(desc);
    // flags, functions, decorations, input mode, status
    unsigned long hints[5] = {kFunctions | kDecorations, frame.functions, frame.decorations, 0, 0};
    XChangeProperty(dpy_, w.xid, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
}

void X11Backend::SetUserTime(const WindowRecord& w, Time time) {
    // 0 asks the window manager not to focus the window when it is mapped.
    unsigned long value = time;
    XChangeProperty(dpy_, w.xid, atoms_.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

Time X11Backend::ServerTime() {
    // Appending nothing still changes the property: the server stamps the
    // event with its time. One round trip, only when a window comes forward.
    XChangeProperty(dpy_, timeWindow_, atoms_.serverTime, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(dpy_, timeWindow_, PropertyChangeMask, &e);
    return e.xproperty.time;
}

void X11Backend::SendActiveWindowMessage(const WindowRecord& w, Time time) {
    // 1: from an application
    SendRootMessage(dpy_, root_, w.xid, atoms_.netActiveWindow, {1, static_cast<long>(time)});
}

void X11Backend::SendStateMessage(const WindowRecord& w, bool add, Atom state) {
    // add or remove, the state, no second one, from an application
    SendRootMessage(dpy_, root_, w.xid, atoms_.netWmState, {add ? 1 : 0, static_cast<long>(state), 0, 1});
}

void X11Backend::SetIcon(backend::WindowId id, std::span<const backend::PixelView> sizes) {
    WindowRecord* w = Find(id);
    if (!w) return;
    QuietWrites quiet(dpy_, *w);
    // Format 32 properties are arrays of long, whatever long's width; the
    // property holds each size in turn, width and height first.
    std::vector<unsigned long> data;
    for (const backend::PixelView& icon : sizes) {
        if (!icon.pixels || icon.width <= 0 || icon.height <= 0) continue;
        data.push_back(static_cast<unsigned long>(icon.width));
        data.push_back(static_cast<unsigned long>(icon.height));
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                data.push_back(icon.pixels[static_cast<size_t>(y) * icon.stride + x] & 0xFFFFFFFFul);
    }
    if (data.empty()) return;
    XChangeProperty(dpy_, w->xid, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

}  // namespace x11
