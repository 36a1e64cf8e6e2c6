/* Starts a program and prints the milliseconds from the fork to the moment
 * the window manager has taken on its first window (WM_STATE set on a new
 * top-level window), then ends it. Usage: time_to_managed PROGRAM [ARGS...] */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int HasWmState(Display* dpy, Window w, Atom wmState) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int has = XGetWindowProperty(dpy, w, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) ==
                  Success &&
              type == wmState && count > 0;
    if (data) XFree(data);
    return has;
}

static int IgnoreErrors(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    return 0;  // a window that went before it was looked at
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: time_to_managed PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "time_to_managed: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double managed = -1;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    while (managed < 0 && NowMs() - start < 10000) {
        while (managed < 0 && XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect) {
                XSelectInput(dpy, e.xcreatewindow.window, PropertyChangeMask);
                if (HasWmState(dpy, e.xcreatewindow.window, wmState)) managed = NowMs();
            } else if (e.type == PropertyNotify && e.xproperty.atom == wmState &&
                       e.xproperty.state == PropertyNewValue) {
                managed = NowMs();
            }
        }
        if (managed < 0) poll(&fd, 1, 100);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    if (managed < 0) {
        fprintf(stderr, "time_to_managed: no managed window within 10 s\n");
        return 1;
    }
    printf("%.2f\n", managed - start);
    return 0;
}
