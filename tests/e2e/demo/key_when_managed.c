/* Starts a program and, the moment the window manager has taken on its first
 * top-level window (WM_STATE set), types the key c through XTest; ends it
 * after a short while. Gives up after 10 s without. Usage: key_when_managed
 * PROGRAM [ARGS...] */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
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

static int IgnoreErrors(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    return 0;  // a window that went before it was looked at
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: key_when_managed PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "key_when_managed: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
    const KeyCode key = XKeysymToKeycode(dpy, XK_c);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const double start = NowMs();
    int managed = 0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    while (!managed && NowMs() - start < 10000) {
        while (!managed && XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && !e.xcreatewindow.override_redirect)
                XSelectInput(dpy, e.xcreatewindow.window, PropertyChangeMask);
            else if (e.type == PropertyNotify && e.xproperty.atom == wmState && e.xproperty.state == PropertyNewValue)
                managed = 1;
        }
        if (!managed) poll(&fd, 1, 100);
    }
    if (!managed) {
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
        fprintf(stderr, "key_when_managed: no managed window within 10 s\n");
        return 1;
    }
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
    XSync(dpy, False);
    usleep(300 * 1000);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    return 0;
}
