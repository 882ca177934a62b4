// A window drawn in software through an RGBA32 surface of its own: the
// renderer's fast paths (images by their runs, fills and turned images
// blended in place, images blitted from their own pixels, never uploaded)
// work only on RGBA32, and a window's surface is seldom that. Each frame
// the rectangles that were repainted are copied onto the window's surface
// and only they are shown.
#pragma once

#include <SDL.h>

#include <memory>

#include "sdl/SdlRenderer.h"

namespace eng {

class WindowCanvas {
public:
    // For `win` in place of SDL's software renderer on it; null when its
    // surface cannot be had.
    static std::unique_ptr<WindowCanvas> create(SDL_Window* win);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    // The canvas follows the window's size in pixels (after a resize);
    // true when it changed, and then the next frame must be drawn whole.
    bool fit();
    int width() const { return canvas_->w; }
    int height() const { return canvas_->h; }

private:
    WindowCanvas(SDL_Window* win, SDL_Surface* canvas);
    void show(const std::vector<SDL_Rect>* repainted);

    SDL_Window* win_;
    SDL_Surface* canvas_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng
