// Apart from the rest: Xlib's headers define names (Bool, None, Status)
// that clash with the engine's.
#include "sdl/WindowManager.h"

#include <SDL_syswm.h>

#include <initializer_list>

#if defined(ENG_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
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

}  // namespace eng
