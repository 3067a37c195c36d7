// Times a program's start-up as the X server sees it: from just before the
// program is started to the MapNotify of its window named NAME, with no
// polling between. Then ends the program and prints
//   <milliseconds to mapped> <peak resident KiB>
// Usage: map_timer NAME SECONDS program [argument...]
// Fails (exit 1) when no such window is mapped within SECONDS.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// WM_NAME or _NET_WM_NAME, whatever their encoding: the names compared are
// ASCII.
static int HasName(Display* display, Window window, const char* name)
{
    const Atom properties[] = {XA_WM_NAME, XInternAtom(display, "_NET_WM_NAME", False)};
    for (size_t i = 0; i < sizeof properties / sizeof properties[0]; ++i) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = NULL;
        if (XGetWindowProperty(display, window, properties[i], 0, 256, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) != Success)
            continue;
        const int same = data && format == 8 && count == strlen(name) && memcmp(data, name, count) == 0;
        if (data)
            XFree(data);
        if (same)
            return 1;
    }
    return 0;
}

static int IgnoreErrors(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;  // a window gone before its name was read
    return 0;
}

int main(int argc, char* argv[])
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s NAME SECONDS program [argument...]\n", argv[0]);
        return 2;
    }
    const char* name = argv[1];
    const double limit = atof(argv[2]) * 1000.0;
    // The X server of a fresh xvfb-run may still be coming up: wait for it.
    Display* display = NULL;
    for (int tries = 0; !display && tries < 200; ++tries) {
        display = XOpenDisplay(NULL);
        if (!display)
            usleep(50 * 1000);
    }
    if (!display) {
        fprintf(stderr, "map_timer: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    double mapped = -1;
    while (mapped < 0) {
        const double left = start + limit - Now();
        if (left <= 0)
            break;
        if (!XPending(display)) {
            struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, (int)left + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && HasName(display, event.xmap.window, name))
            mapped = Now() - start;
    }

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    if (mapped < 0) {
        fprintf(stderr, "map_timer: no window named \"%s\" mapped within %s s\n", name, argv[2]);
        return 1;
    }
    printf("%.1f %ld\n", mapped, usage.ru_maxrss);
    return 0;
}
