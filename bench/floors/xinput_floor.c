/* The least a program that counts every key release on the desktop can
 * cost: XInput2 raw key releases selected on the root window, one poll()
 * and one read of the connection per wake, each event only counted. It
 * prints the count on SIGTERM or SIGINT. */
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>

static volatile sig_atomic_t stop = 0;
static void Stop(int sig) { (void)sig; stop = 1; }

int main(void) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xinput_floor: cannot open the display\n");
        return 1;
    }
    int opcode, event, error, major = 2, minor = 2;
    if (!XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(dpy, &major, &minor) != Success) {
        fprintf(stderr, "xinput_floor: no XInput 2.2\n");
        return 1;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
    XFlush(dpy);
    struct sigaction sa = {.sa_handler = Stop};
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    unsigned long releases = 0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    while (!stop) {
        if (poll(&fd, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fd.revents & (POLLHUP | POLLERR)) break;
        for (int n = XEventsQueued(dpy, QueuedAfterReading); n > 0; --n) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == GenericEvent && e.xcookie.extension == opcode && e.xcookie.evtype == XI_RawKeyRelease)
                ++releases;
        }
    }
    printf("%lu\n", releases);
    return 0;
}
