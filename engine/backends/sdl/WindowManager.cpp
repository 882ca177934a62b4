// Apart from the rest: Xlib's headers define names (Bool, None, Status)
// that clash with the engine's.
#include "sdl/WindowManager.h"

#include <SDL_syswm.h>

#include <initializer_list>

#if defined(ENG_X11)
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#endif

#if defined(ENG_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // the output buffer, to flush only when it holds something
#endif

namespace eng {

#if defined(ENG_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The window's X display; null on another video driver.
Display* xDisplay(SDL_Window* win) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace
#endif

bool withoutWindowManager(SDL_Window* win) {
#if defined(ENG_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* x = xDisplay(win);
    if (!x) return false;
    // A window manager after the desktop conventions names itself here.
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int got = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &items, &after, &value);
    if (value) XFree(value);
    return got != Success || items == 0;
#else
    (void)win;
    return false;
#endif
}

bool withoutGpu(SDL_Window* win) {
#if defined(ENG_X11) && defined(SDL_VIDEO_DRIVER_X11)
    Display* x = xDisplay(win);
    if (!x) return false;
    for (const char* gpu : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(x, gpu, &opcode, &event, &error)) return false;
    }
    return true;
#else
    (void)win;
    return false;
#endif
}

#if defined(ENG_X11) && defined(SDL_VIDEO_DRIVER_X11)

DisplayWait::DisplayWait(SDL_Window* win) {
    Display* x = xDisplay(win);
    if (!x) return;
    display_ = x;
    displayFd_ = ConnectionNumber(x);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

DisplayWait::~DisplayWait() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool DisplayWait::wait(int ms) {
    auto* x = static_cast<Display*>(display_);
    if (XEventsQueued(x, QueuedAlready) > 0) return true;
    // What SDL left unsent; XFlush also reads the connection, so only then.
    if (x->bufptr != x->buffer) XFlush(x);
    pollfd fds[2] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (::poll(fds, 2, ms) == 0) return false;
    std::uint64_t woken = 0;
    if (fds[1].revents & POLLIN) (void)!::read(wakeFd_, &woken, sizeof woken);
    return true;  // input, a wake, or a signal (EINTR), which SDL's pump turns into a quit
}

void DisplayWait::wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

#else

DisplayWait::DisplayWait(SDL_Window*) {}
DisplayWait::~DisplayWait() = default;
bool DisplayWait::wait(int) {
    return true;
}
void DisplayWait::wake() {}

#endif

}  // namespace eng
