// What the window's desktop offers it, and a wait on its X connection.
#pragma once

#include <SDL.h>

namespace eng {

// Whether the window is on an X server without a window manager, where
// SDL's fullscreen asks one that is not there: the window keeps its size
// while SDL draws for the whole screen.
bool withoutWindowManager(SDL_Window* win);

// Whether the window's X server offers it no way to a GPU (none of DRI3,
// DRI2 or NVIDIA's GLX): GL there can only rasterise on the CPU.
bool withoutGpu(SDL_Window* win);

// Waits on the window's X connection itself. A still screen's tick that
// goes through SDL's wait and event pump reads the connection a dozen
// times for nothing; this polls it once. Usable only where the window is
// on X11.
class DisplayWait {
public:
    explicit DisplayWait(SDL_Window* win);
    ~DisplayWait();
    DisplayWait(const DisplayWait&) = delete;
    DisplayWait& operator=(const DisplayWait&) = delete;

    bool usable() const { return wakeFd_ >= 0; }
    // Up to `ms` (-1: no limit) for something on the connection, a
    // wake() or a signal; false when nothing came. Events Xlib has read
    // already count as something.
    bool wait(int ms);
    // Ends a wait from any thread.
    void wake();

private:
    // Unused where the window is never on X11 (the browser).
    [[maybe_unused]] void* display_ = nullptr;  // Xlib's Display, kept out of this header
    [[maybe_unused]] int displayFd_ = -1;
    int wakeFd_ = -1;
};

}  // namespace eng
