// What the window's desktop offers it.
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

}  // namespace eng
