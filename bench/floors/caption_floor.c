/* The least a minimized program with a live caption can cost: one bare Xlib
 * window, started iconic, that writes its caption once a second and waits
 * in poll() on its one connection in between. The figures of the program
 * are taken as ratios to this one, measured in the same minute. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static long long NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

static void SetCaption(Display* dpy, Window w, Atom netName, Atom utf8) {
    char text[64];
    time_t now = time(NULL);
    struct tm t;
    localtime_r(&now, &t);
    snprintf(text, sizeof text, "Next Break: %02d:%02d:%02d", 23 - t.tm_hour, 59 - t.tm_min, 59 - t.tm_sec);
    XStoreName(dpy, w, text);
    XChangeProperty(dpy, w, netName, utf8, 8, PropModeReplace, (unsigned char*)text, (int)strlen(text));
    XFlush(dpy);
}

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "caption_floor: cannot open the display\n");
        return 1;
    }
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 434, 392, 0, 0, 0xC0C0C0);
    XClassHint cls = {"caption_floor", "CaptionFloor"};
    XSetClassHint(dpy, w, &cls);
    XWMHints hints = {.flags = StateHint, .initial_state = IconicState};
    XSetWMHints(dpy, w, &hints);
    SetCaption(dpy, w, netName, utf8);
    XMapWindow(dpy, w);
    XFlush(dpy);
    long long next = NowMs() + 1000;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
        long long left = next - NowMs();
        if (left <= 0) {
            SetCaption(dpy, w, netName, utf8);
            next += 1000;
            continue;
        }
        if (poll(&fd, 1, (int)left) < 0) return 1;
        if (fd.revents & (POLLHUP | POLLERR)) return 0;
    }
}
