// Starts a program with a window on an X server and watches that window
// from outside, as a player's screen would: the frames it presents (the
// server's damage reports on it), its CPU time per thread, the time from
// process start to its first non-black frame, from a tap to the frame
// that shows it, and its peak memory. Taps and drags go in through the
// XTest extension at points of the 1080 x 1920 canvas, mapped onto the
// window (a 9:16 window, as the benchmarks open it).
//
//   window_probe [--server-pid PID] [--log FILE] SCRIPT -- PROGRAM [ARGS...]
//
// SCRIPT has one command a line (# starts a comment):
//   wait SECONDS                      let it run
//   measure NAME SECONDS              frames presented, CPU per thread, the
//                                     main thread's wakeups (context switches)
//   tap X Y | drag X1 Y1 X2 Y2 [STEPS]
//   lag NAME COUNT X Y                press on X Y, time to the next frame;
//                                     then slide off and let go (no click)
//   action NAME COUNT SECONDS X Y [X Y ...]  taps at the points in turn,
//                                     and the frames that follow each
//   memory NAME                       peak and current resident memory
//   quit                              close the window, wait for the exit
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "window_probe: %s\n", why.c_str());
    std::exit(1);
}

// utime + stime of /proc/PID[/task/TID]/stat, in seconds; the name too.
bool cpuOf(const std::string& statPath, double& seconds, std::string* name = nullptr) {
    std::ifstream f(statPath);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto open = all.find('('), close = all.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    if (name) *name = all.substr(open + 1, close - open - 1);
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    // Fields 3.. after the name: utime is the 14th field, stime the 15th.
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    seconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return true;
}

// Seconds on a CPU of one task, from its schedstat (nanoseconds, where the
// kernel keeps them; its stat counts only whole clock ticks).
bool preciseCpu(const std::string& taskDir, double& seconds) {
    std::ifstream f(taskDir + "/schedstat");
    unsigned long long ns = 0;
    if (!(f >> ns)) return false;
    seconds = static_cast<double>(ns) * 1e-9;
    return true;
}

// Times the task went to sleep and was woken (voluntary context switches)
// and was put off the CPU (involuntary ones).
long long switchesOf(const std::string& taskDir) {
    std::ifstream f(taskDir + "/status");
    std::string line;
    long long n = 0;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            n += std::atoll(line.substr(line.find(':') + 1).c_str());
    return n;
}

// CPU seconds of each thread of pid, by thread name (the main thread as "main").
std::map<std::string, double> threadCpu(pid_t pid) {
    std::map<std::string, double> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        double s = 0;
        std::string name;
        if (!cpuOf(dir + "/" + e->d_name + "/stat", s, &name)) continue;
        preciseCpu(dir + "/" + e->d_name, s);
        if (std::atoi(e->d_name) == pid) name = "main";
        // llvmpipe-0, llvmpipe-1, ... as one.
        while (!name.empty() &&
               (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-'))
            name.pop_back();
        out[name] += s;
    }
    closedir(d);
    return out;
}

std::string statusField(pid_t pid, const char* key) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) {
            std::string v = line.substr(std::strlen(key));
            v.erase(0, v.find_first_not_of(" \t"));
            return v;
        }
    return "?";
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A window of the program's can go at any moment (SDL replaces the first
// one it maps): requests on it then fail, which is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

class Probe {
public:
    explicit Probe(pid_t serverPid) : serverPid_(serverPid) {
        XSetErrorHandler(ignoreErrors);
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) fail("cannot open the display");
        int ev = 0, err = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(dpy_, &damageEvent_, &err)) fail("no DAMAGE extension");
        if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor)) fail("no XTEST extension");
        root_ = DefaultRootWindow(dpy_);
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
        XSync(dpy_, False);
    }

    void start(char** argv, const char* log) {
        started_ = now();
        pid_ = fork();
        if (pid_ < 0) fail("fork failed");
        if (pid_ == 0) {
            const int out = open(log ? log : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execvp(argv[0], argv);
            _exit(127);
        }
        // Its window: mapped, on the root, with its pid. (SDL may put a
        // window up and replace it by one for its renderer: the last one
        // mapped counts.) Then the first frame, and the first not black.
        const double deadline = started_ + 30;
        double firstFrame = 0, firstShown = 0;
        std::uint64_t shown = 0;
        while (!firstShown) {
            if (now() > deadline) fail("no frame other than black within 30 s");
            if (!childAlive()) fail("the program exited before it showed a frame");
            const std::size_t before = frames_.size();
            pump(std::min(deadline, now() + 0.05), before + 1);
            if (!win_) continue;
            if (!mapped_) mapped_ = attached_;
            const bool arrived = frames_.size() > before;
            if (arrived && !firstFrame) firstFrame = frames_[before];
            bool any = false;
            shown = picture(&any);
            if (any) firstShown = arrived ? frames_.back() : now();
        }
        if (!firstFrame) firstFrame = firstShown;
        // The first frame that shows something else: a game that shows a
        // backdrop while its first screen builds shows that screen there.
        double changed = 0;
        while (!changed && now() < firstShown + 3) {
            const std::size_t before = frames_.size();
            pump(firstShown + 3, before + 1);
            if (frames_.size() > before && picture() != shown) changed = frames_.back();
        }
        char next[64] = "none within 3 s";
        if (changed) std::snprintf(next, sizeof next, "%.0f ms", (changed - started_) * 1e3);
        std::printf(
            "start-up: window mapped %.0f ms after the process started, first frame %.0f ms, "
            "first non-black frame %.0f ms, first frame that shows something else %s "
            "(window %dx%d)\n",
            (mapped_ - started_) * 1e3, (firstFrame - started_) * 1e3,
            (firstShown - started_) * 1e3, next, width_, height_);
    }

    void wait(double seconds) { pump(now() + seconds); }

    void measure(const std::string& name, double seconds) {
        const std::size_t f0 = frames_.size();
        double srv0 = 0;
        if (serverPid_) cpuOf(procStat(serverPid_), srv0);
        const std::string mainTask =
            "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_);
        const long long wakes0 = switchesOf(mainTask);
        auto threads0 = threadCpu(pid_);
        const double t0 = now();
        pump(t0 + seconds);
        const double t1 = now();
        double srv1 = 0;
        if (serverPid_) cpuOf(procStat(serverPid_), srv1);
        auto threads1 = threadCpu(pid_);
        const long long wakes1 = switchesOf(mainTask);
        double cpu0 = 0, cpu1 = 0;
        for (const auto& [thread, sec] : threads0) cpu0 += sec;
        for (const auto& [thread, sec] : threads1) cpu1 += sec;
        const double span = t1 - t0;
        const std::size_t n = frames_.size() - f0;
        std::vector<double> gaps;
        for (std::size_t i = f0 + 1; i < frames_.size(); ++i)
            gaps.push_back(frames_[i] - frames_[i - 1]);
        std::printf("%s: %zu frames in %.1f s = %.2f/s", name.c_str(), n, span,
                    static_cast<double>(n) / span);
        if (!gaps.empty()) std::printf(" (median gap %.1f ms)", median(gaps) * 1e3);
        std::printf("; CPU %.2f %% of a core [", (cpu1 - cpu0) / span * 100);
        bool first = true;
        for (const auto& [thread, s] : threads1) {
            const double d = s - (threads0.count(thread) ? threads0[thread] : 0);
            std::printf("%s%s %.2f", first ? "" : ", ", thread.c_str(), d / span * 100);
            first = false;
        }
        std::printf("]; main thread woken %.1f times/s",
                    static_cast<double>(wakes1 - wakes0) / span);
        if (serverPid_) std::printf("; X server %.2f %%", (srv1 - srv0) / span * 100);
        std::printf("\n");
    }

    void tap(int x, int y) {
        moveTo(x, y);
        pump(now() + 0.03);
        button(true);
        pump(now() + 0.06);
        button(false);
        pump(now() + 0.03);
    }

    void drag(int x1, int y1, int x2, int y2, int steps) {
        moveTo(x1, y1);
        pump(now() + 0.03);
        button(true);
        pump(now() + 0.05);
        for (int i = 1; i <= steps; ++i) {
            moveTo(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
            pump(now() + 0.02);
        }
        button(false);
        pump(now() + 0.05);
    }

    // Press on a button (it shows pressed) and time the frame that shows it.
    void lag(const std::string& name, int count, int x, int y) {
        std::vector<double> lags;
        int missed = 0;
        for (int i = 0; i < count; ++i) {
            moveTo(x, y);
            // At another phase of the loop's 25 ms tick each time.
            pump(now() + 0.2 + 0.0071 * i);
            const std::size_t before = frames_.size();
            const double t0 = now();
            button(true);
            pump(t0 + 0.5, before + 1);
            if (frames_.size() > before)
                lags.push_back(frames_[before] - t0);
            else
                ++missed;
            // Slide off before letting go: no click.
            moveTo(x, y > 960 ? y - 400 : y + 400);
            pump(now() + 0.1);
            button(false);
            pump(now() + 0.1);
        }
        std::sort(lags.begin(), lags.end());
        const auto within =
            std::count_if(lags.begin(), lags.end(), [](double l) { return l <= 0.025; });
        std::printf(
            "%s: tap to frame over %d presses: median %.1f ms, max %.1f ms, min %.1f ms; "
            "%ld of %d within one 25 ms frame; %d without a frame\n",
            name.c_str(), count, median(lags) * 1e3, lags.empty() ? 0 : lags.back() * 1e3,
            lags.empty() ? 0 : lags.front() * 1e3, static_cast<long>(within), count, missed);
    }

    // Taps at each point in turn, `count` in all, and after each the frames
    // that follow it for `seconds`: how many, and at what rate from the
    // first to the last.
    void action(const std::string& name, int count, double seconds,
                const std::vector<std::pair<int, int>>& points) {
        std::vector<double> counts, rates, spans;
        for (int i = 0; i < count && !points.empty(); ++i) {
            const auto [x, y] = points[static_cast<std::size_t>(i) % points.size()];
            moveTo(x, y);
            pump(now() + 0.05);
            button(true);
            pump(now() + 0.06);
            const std::size_t before = frames_.size();
            button(false);
            pump(now() + seconds);
            const std::size_t n = frames_.size() - before;
            counts.push_back(static_cast<double>(n));
            if (n >= 2) {
                const double span = frames_.back() - frames_[before];
                spans.push_back(span);
                rates.push_back(static_cast<double>(n - 1) / span);
            }
        }
        std::printf(
            "%s: after each of %d taps, median %.0f frames in the next %.2f s, shown over %.0f ms "
            "at %.1f frames/s\n",
            name.c_str(), count, median(counts), seconds, median(spans) * 1e3, median(rates));
    }

    void memory(const std::string& name) {
        std::printf("%s: peak RSS (VmHWM) %s, RSS now %s\n", name.c_str(),
                    statusField(pid_, "VmHWM:").c_str(), statusField(pid_, "VmRSS:").c_str());
    }

    int quit() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = win_;
        e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, win_, False, NoEventMask, &e);
        XFlush(dpy_);
        int status = 0;
        for (double until = now() + 10; now() < until;) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            usleep(20000);
        }
        std::fprintf(stderr, "window_probe: the program did not close its window; stopping it\n");
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return 1;
    }

    ~Probe() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (dpy_) XCloseDisplay(dpy_);
    }

    // Canvas point (design units, y up) to root-window pixels.
    void toRoot(int cx, int cy, int& rx, int& ry) {
        const int wx = cx * width_ / 1080, wy = height_ - 1 - cy * height_ / 1920;
        Window child = 0;
        XTranslateCoordinates(dpy_, win_, root_, wx, wy, &rx, &ry, &child);
    }

private:
    static std::string procStat(pid_t pid) { return "/proc/" + std::to_string(pid) + "/stat"; }

    bool childAlive() { return waitpid(pid_, nullptr, WNOHANG) == 0; }

    bool ownedByChild(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        bool ours = false;
        if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &left, &data) == Success &&
            data && items == 1 && format == 32)
            ours = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid_;
        if (data) XFree(data);
        return ours;
    }

    void moveTo(int cx, int cy) {
        int rx = 0, ry = 0;
        toRoot(cx, cy, rx, ry);
        XTestFakeMotionEvent(dpy_, -1, rx, ry, CurrentTime);
        XSync(dpy_, False);
    }

    void button(bool down) {
        XTestFakeButtonEvent(dpy_, 1, down ? True : False, CurrentTime);
        XSync(dpy_, False);
    }

    // The next X event before `deadline`; false at the deadline.
    bool next(XEvent& e, double deadline) {
        while (!XPending(dpy_)) {
            const double left = deadline - now();
            if (left <= 0) return false;
            const int fd = ConnectionNumber(dpy_);
            fd_set in;
            FD_ZERO(&in);
            FD_SET(fd, &in);
            timeval tv{static_cast<time_t>(left),
                       static_cast<suseconds_t>((left - static_cast<long>(left)) * 1e6)};
            select(fd + 1, &in, nullptr, nullptr, &tv);
        }
        XNextEvent(dpy_, &e);
        return true;
    }

    // Handles events until `deadline` (or until `untilFrames` frames were seen).
    void pump(double deadline, std::size_t untilFrames = SIZE_MAX) {
        XEvent e;
        while (frames_.size() < untilFrames && next(e, deadline)) {
            if (e.type == damageEvent_ + XDamageNotify) {
                if (reinterpret_cast<XDamageNotifyEvent&>(e).drawable != win_) continue;
                frames_.push_back(now());
                // Armed again: the next present reports anew.
                XDamageSubtract(dpy_, damage_, None, None);
                XFlush(dpy_);
            } else if (e.type == MapNotify && ownedByChild(e.xmap.window)) {
                attach(e.xmap.window);
            } else if (e.type == DestroyNotify && e.xdestroywindow.window == win_) {
                win_ = 0;
                damage_ = 0;
            }
        }
    }

    void attach(Window w) {
        if (damage_) XDamageDestroy(dpy_, damage_);
        win_ = w;
        attached_ = now();
        XWindowAttributes a{};
        XGetWindowAttributes(dpy_, win_, &a);
        width_ = a.width;
        height_ = a.height;
        damage_ = XDamageCreate(dpy_, win_, XDamageReportNonEmpty);
        // The pointer rests in the window's corner, away from what a tap hits.
        int rx = 0, ry = 0;
        toRoot(1079, 1, rx, ry);
        XTestFakeMotionEvent(dpy_, -1, rx - 2, ry - 2, CurrentTime);
        XSync(dpy_, False);
    }

    // A hash of what the window shows; `any` tells whether a pixel is not black.
    std::uint64_t picture(bool* any = nullptr) {
        XImage* img = XGetImage(dpy_, win_, 0, 0, static_cast<unsigned>(width_),
                                static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        if (any) *any = false;
        if (!img) return 0;
        std::uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const unsigned long p = XGetPixel(img, x, y) & 0xffffff;
                if (p && any) *any = true;
                h = (h ^ p) * 1099511628211ull;
            }
        XDestroyImage(img);
        return h;
    }

    Display* dpy_ = nullptr;
    Window root_ = 0, win_ = 0;
    Atom pidAtom_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    pid_t pid_ = 0, serverPid_ = 0;
    int width_ = 0, height_ = 0;
    double started_ = 0, mapped_ = 0, attached_ = 0;
    std::vector<double> frames_;  // when each present reached the server
};

}  // namespace

int main(int argc, char** argv) {
    pid_t serverPid = 0;
    const char* log = nullptr;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--"); ++i) {
        if (!std::strcmp(argv[i], "--server-pid") && i + 1 < argc)
            serverPid = static_cast<pid_t>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--log") && i + 1 < argc)
            log = argv[++i];
        else
            break;
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--")) {
        std::fprintf(
            stderr,
            "usage: window_probe [--server-pid PID] [--log FILE] SCRIPT -- PROGRAM [ARGS...]\n");
        return 2;
    }
    std::ifstream script(argv[i]);
    if (!script) fail(std::string("cannot read ") + argv[i]);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Probe probe(serverPid);
    probe.start(argv + i + 2, log);
    std::string line;
    int status = 0;
    bool quit = false;
    while (std::getline(script, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd, name;
        if (!(in >> cmd)) continue;
        if (cmd == "wait") {
            double s = 0;
            in >> s;
            probe.wait(s);
        } else if (cmd == "measure") {
            double s = 0;
            in >> name >> s;
            probe.measure(name, s);
        } else if (cmd == "tap") {
            int x = 0, y = 0;
            in >> x >> y;
            probe.tap(x, y);
        } else if (cmd == "drag") {
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0, steps = 10;
            in >> x1 >> y1 >> x2 >> y2 >> steps;
            probe.drag(x1, y1, x2, y2, std::max(steps, 1));
        } else if (cmd == "lag") {
            int n = 0, x = 0, y = 0;
            in >> name >> n >> x >> y;
            probe.lag(name, n, x, y);
        } else if (cmd == "action") {
            int n = 0, x = 0, y = 0;
            double s = 0;
            in >> name >> n >> s;
            std::vector<std::pair<int, int>> points;
            while (in >> x >> y) points.emplace_back(x, y);
            probe.action(name, n, s, points);
        } else if (cmd == "memory") {
            in >> name;
            probe.memory(name);
        } else if (cmd == "quit") {
            status = probe.quit();
            quit = true;
            break;
        } else {
            fail("unknown command: " + cmd);
        }
    }
    if (!quit) status = probe.quit();
    if (status != 0) std::printf("the program exited with status %d\n", status);
    return status == 0 ? 0 : 1;
}
