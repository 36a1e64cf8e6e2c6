// What the window manager reads from a window: names, hints, type, icon.
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <list>
#include <span>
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
    // The property holds each size in turn, width and height first, as
    // 32-bit numbers in the connection's byte order, which is the host's.
    // It goes out as one request straight from the pictures (the launcher
    // sizes, a third of a megabyte, lie in the resources in this form):
    // nothing is copied or converted on the way. A server that takes no
    // request that long gets the sizes that fit.
    std::vector<std::array<uint32_t, 2>> heads;
    heads.reserve(sizes.size());
    std::vector<std::span<const uint32_t>> parts;
    std::list<std::vector<uint32_t>> copies;  // of pictures with a stride of their own
    size_t words = 0;
    const size_t most = xcb_get_maximum_request_length(XGetXCBConnection(dpy_)) - sizeof(xcb_change_property_request_t) / 4;
    for (const backend::PixelView& icon : sizes) {
        if (!icon.pixels || icon.width <= 0 || icon.height <= 0) continue;
        const size_t n = 2 + static_cast<size_t>(icon.width) * icon.height;
        if (words + n > most) continue;
        words += n;
        heads.push_back({static_cast<uint32_t>(icon.width), static_cast<uint32_t>(icon.height)});
        parts.emplace_back(heads.back());
        if (icon.stride != icon.width) {
            std::vector<uint32_t>& rows = copies.emplace_back();
            for (int y = 0; y < icon.height; ++y)
                rows.insert(rows.end(), icon.pixels + static_cast<size_t>(y) * icon.stride,
                            icon.pixels + static_cast<size_t>(y) * icon.stride + icon.width);
            parts.emplace_back(rows);
        } else {
            parts.emplace_back(icon.pixels, static_cast<size_t>(icon.width) * icon.height);
        }
    }
    if (parts.empty()) return;
    // The window manager reads the icon while it takes the window on, and
    // the launcher sizes would hold that up: until it has, the first size
    // alone, the rest kept for GiveLaterIcon.
    w->laterIcon.clear();
    if (!w->show.managed && parts.size() > 2) {
        for (std::span<const uint32_t> part : parts) w->laterIcon.insert(w->laterIcon.end(), part.begin(), part.end());
        parts.resize(2);
    }
    ChangeCardinals(w->xid, atoms_.netWmIcon, parts);
}

void X11Backend::GiveLaterIcon(WindowRecord& w) {
    if (w.laterIcon.empty()) return;
    QuietWrites quiet(dpy_, w);
    const std::span<const uint32_t> all[] = {w.laterIcon};
    ChangeCardinals(w.xid, atoms_.netWmIcon, all);
    std::vector<uint32_t>().swap(w.laterIcon);
}

void X11Backend::ChangeCardinals(Window xid, Atom property, std::span<const std::span<const uint32_t>> parts) {
    xcb_change_property_request_t request{};
    request.mode = XCB_PROP_MODE_REPLACE;
    request.window = static_cast<xcb_window_t>(xid);
    request.property = static_cast<xcb_atom_t>(property);
    request.type = XCB_ATOM_CARDINAL;
    request.format = 32;
    // xcb takes the two entries before the request's own for its header.
    std::vector<iovec> vector(3 + parts.size());
    vector[2] = {&request, sizeof request};
    for (size_t i = 0; i < parts.size(); ++i) {
        vector[3 + i] = {const_cast<uint32_t*>(parts[i].data()), parts[i].size_bytes()};
        request.data_len += static_cast<uint32_t>(parts[i].size());
    }
    const xcb_protocol_request_t kind{1 + parts.size(), nullptr, XCB_CHANGE_PROPERTY, 1};
    xcb_send_request(XGetXCBConnection(dpy_), 0, vector.data() + 2, &kind);
}

}  // namespace x11
