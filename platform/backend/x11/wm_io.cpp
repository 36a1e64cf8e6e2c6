// Reading list properties and sending the window manager client messages.
#include "platform/backend/x11/wm_io.h"

namespace x11 {

std::vector<unsigned long> ReadLongs(Display* dpy, Window w, Atom property, Atom type, long maxItems) {
    Atom actual = kNone;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // Xlib hands format 32 back as an array of long, whatever long's width,
    // and widens each item with its sign.
    if (XGetWindowProperty(dpy, w, property, 0, maxItems, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == type && format == 32 && data) {
        const long* items = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    return out;
}

void SendRootMessage(Display* dpy, Window root, Window w, Atom type, const std::array<long, 5>& data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (size_t i = 0; i < data.size(); ++i) e.xclient.data.l[i] = data[i];
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

}  // namespace x11
