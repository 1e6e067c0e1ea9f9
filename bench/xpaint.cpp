// Times a window's repaints as the X server sees them: a client of its own follows the
// damage that the program's drawing does to its window, so the program needs no hook.
//   lodra_xpaint launch QUIET_MS PROGRAM [ARG...]
//     starts the program, waits for its window to be mapped and painted until no paint
//     came for QUIET_MS, and prints "WINDOW PID WIDTH HEIGHT FIRST_MS FULL_MS RSS_KB": the
//     times from the launch to the first paint and to the last paint of that first burst,
//     and the program's resident memory then. The program is left running.
//   lodra_xpaint resize WINDOW STEPS STEP_PX QUIET_MS STILL_MS
//     once the window has painted nothing for STILL_MS, asks STEPS times for it STEP_PX
//     smaller in both directions and prints, for each request, "WIDTH HEIGHT MS": the time
//     to the last paint at that size, the last paint being followed by QUIET_MS without one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Longest wait for a window, a paint or a size before the run counts as failed.
constexpr std::chrono::seconds kGiveUp{30};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "lodra_xpaint: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

// Windows of other clients may go away while they are looked at.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

class Session {
public:
    Session() : dpy_(XOpenDisplay(nullptr)) {
        if (!dpy_) Fail("no X display");
        int error = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) Fail("no DAMAGE extension");
        fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
        XSetErrorHandler(IgnoreErrors);
    }
    ~Session() { XCloseDisplay(dpy_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Display* dpy() const { return dpy_; }

    // Follows the window's size and the paints on it.
    void Watch(Window w) {
        XSelectInput(dpy_, w, StructureNotifyMask);
        XDamageCreate(dpy_, w, XDamageReportRawRectangles);
    }

    bool IsDamage(const XEvent& e) const { return e.type == damageEvent_ + XDamageNotify; }

    // The next event, or none once the deadline has passed.
    std::optional<XEvent> Next(Clock::time_point deadline) {
        while (!XPending(dpy_)) {
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero()) return std::nullopt;
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(Ms(left)) + 1);
        }
        XEvent e;
        XNextEvent(dpy_, &e);
        return e;
    }

    long Pid(Window w) {
        static const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(dpy_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            pid = *reinterpret_cast<long*>(data);
        if (data) XFree(data);
        return pid;
    }

private:
    Display* dpy_;
    int damageEvent_ = 0;
};

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Launch(int quietMs, char** program) {
    Session s;
    Display* dpy = s.dpy();
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) Fail("fork failed");
    if (pid == 0) {
        // Its output goes to standard error, so that the line above is all a caller reads.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(program[0], program);
        std::_Exit(127);
    }

    // Every new top-level is watched from its creation, before it can draw; the program's
    // window is the first one mapped that carries its process id.
    std::map<Window, bool> seen;
    Window win = None;
    XWindowAttributes at{};
    std::optional<Clock::time_point> first, last;
    const auto quiet = std::chrono::milliseconds(quietMs);
    const Clock::time_point giveUp = start + kGiveUp;
    for (;;) {
        const Clock::time_point deadline = last ? std::min(*last + quiet, giveUp) : giveUp;
        const std::optional<XEvent> e = s.Next(deadline);
        const Clock::time_point now = Clock::now();
        if (!e) {
            if (last) break;
            Fail("no painted window within 30 s");
        }
        if (int st = 0; waitpid(pid, &st, WNOHANG) == pid) Fail("the program ended");
        if (e->type == CreateNotify && e->xcreatewindow.parent == root) {
            seen.emplace(e->xcreatewindow.window, false);
            s.Watch(e->xcreatewindow.window);
        } else if (e->type == MapNotify && win == None && seen.count(e->xmap.window) &&
                   e->xmap.event == e->xmap.window && s.Pid(e->xmap.window) == pid) {
            win = e->xmap.window;
            XGetWindowAttributes(dpy, win, &at);
        } else if (e->type == ConfigureNotify && e->xconfigure.window == win) {
            at.width = e->xconfigure.width;
            at.height = e->xconfigure.height;
        } else if (s.IsDamage(*e) &&
                   reinterpret_cast<const XDamageNotifyEvent&>(*e).drawable == win &&
                   win != None) {
            if (!first) first = now;
            last = now;
        }
    }
    std::printf("%lu %d %d %d %.1f %.1f %ld\n", win, pid, at.width, at.height,
                Ms(*first - start), Ms(*last - start), ResidentKb(pid));
    return 0;
}

int Resize(Window win, int steps, int stepPx, int quietMs, int stillMs) {
    Session s;
    Display* dpy = s.dpy();
    XWindowAttributes at{};
    if (!XGetWindowAttributes(dpy, win, &at)) Fail("no such window");
    s.Watch(win);
    XSync(dpy, False);
    const auto quiet = std::chrono::milliseconds(quietMs);

    // Whatever the window still draws from before is let through first.
    const Clock::time_point giveUp = Clock::now() + kGiveUp;
    while (s.Next(Clock::now() + std::chrono::milliseconds(stillMs)))
        if (Clock::now() > giveUp) Fail("the window never stops painting");

    for (int k = 1; k <= steps; ++k) {
        const int w = at.width - k * stepPx;
        const int h = at.height - k * stepPx;
        if (w < 1 || h < 1) Fail("the window would vanish");
        const Clock::time_point asked = Clock::now();
        XResizeWindow(dpy, win, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XFlush(dpy);
        bool sized = false;
        std::optional<Clock::time_point> last;
        // The paints at the new size, which may come in parts, must reach every edge.
        int left = w, top = h, right = 0, bottom = 0;
        for (;;) {
            const Clock::time_point late = asked + kGiveUp;
            const std::optional<XEvent> e = s.Next(last ? std::min(*last + quiet, late) : late);
            const Clock::time_point now = Clock::now();
            if (!e) {
                if (last) break;
                Fail("no paint at " + std::to_string(w) + "x" + std::to_string(h) +
                     (sized ? "" : " (the size never came)"));
            }
            if (e->type == ConfigureNotify && e->xconfigure.window == win)
                sized = e->xconfigure.width == w && e->xconfigure.height == h;
            if (sized && s.IsDamage(*e)) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(*e);
                if (d.drawable != win) continue;
                left = std::min<int>(left, d.area.x);
                top = std::min<int>(top, d.area.y);
                right = std::max<int>(right, d.area.x + d.area.width);
                bottom = std::max<int>(bottom, d.area.y + d.area.height);
                last = now;
            }
        }
        if (left > 0 || top > 0 || right < w || bottom < h)
            Fail("the paints at " + std::to_string(w) + "x" + std::to_string(h) +
                 " left part of the window out");
        std::printf("%d %d %.2f\n", w, h, Ms(*last - asked));
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lodra_xpaint launch QUIET_MS PROGRAM [ARG...]\n"
                 "       lodra_xpaint resize WINDOW STEPS STEP_PX QUIET_MS STILL_MS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "launch") == 0)
        return Launch(std::atoi(argv[2]), argv + 3);
    if (argc == 7 && std::strcmp(argv[1], "resize") == 0)
        return Resize(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]),
                      std::atoi(argv[5]), std::atoi(argv[6]));
    return Usage();
}
