#include "sdl/WindowCanvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "eng/Log.h"
#include "sdl/SdlGraphics.h"

namespace eng {

namespace {
SDL_Point pixelsOf(SDL_Window* win) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(win, &w, &h);
    return SDL_Point{std::max(w, 1), std::max(h, 1)};
}

// The pixels of `s` faulted in ahead of their first use, in one call: a
// first window's surface (shared with the X server) and its canvas are
// some 13 MB of fresh memory that the first frame fills whole.
void populate(SDL_Surface* s) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t page = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(s->pixels) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(s->pixels) +
                     std::size_t(s->pitch) * static_cast<std::size_t>(s->h);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);  // a hint
#else
    (void)s;
#endif
}
}  // namespace

std::unique_ptr<WindowCanvas> WindowCanvas::create(SDL_Window* win) {
    SDL_Surface* window = SDL_GetWindowSurface(win);
    if (!window) return nullptr;
    logDebug("window: drawn on an RGBA32 canvas, shown on its %s surface",
             SDL_GetPixelFormatName(window->format->format));
    const SDL_Point px = pixelsOf(win);
    SDL_Surface* canvas = makeRgbaSurface(px.x, px.y);
    if (!canvas) return nullptr;
    populate(canvas);
    populate(window);
    std::unique_ptr<WindowCanvas> c(new WindowCanvas(win, canvas));
    if (!c->renderer_) return nullptr;
    return c;
}

WindowCanvas::WindowCanvas(SDL_Window* win, SDL_Surface* canvas)
    : win_(win), canvas_(canvas), renderer_(SdlRenderer::forSurface(canvas)) {
    SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
    if (renderer_) renderer_->setPresentHook([this](const std::vector<SDL_Rect>* r) { show(r); });
}

WindowCanvas::~WindowCanvas() {
    renderer_.reset();
    SDL_FreeSurface(canvas_);
}

bool WindowCanvas::fit() {
    const SDL_Point px = pixelsOf(win_);
    if (px.x == canvas_->w && px.y == canvas_->h) return false;
    SDL_Surface* canvas = makeRgbaSurface(px.x, px.y);
    if (!canvas) return false;
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    renderer_->setTarget(canvas);
    SDL_FreeSurface(canvas_);
    canvas_ = canvas;
    return true;
}

// The repainted rectangles (null: all of it) onto the window's surface,
// converted to its format, and shown.
void WindowCanvas::show(const std::vector<SDL_Rect>* repainted) {
    SDL_Surface* window = SDL_GetWindowSurface(win_);
    if (!window) return;
    const SDL_Rect all{0, 0, std::min(canvas_->w, window->w), std::min(canvas_->h, window->h)};
    std::vector<SDL_Rect> rects;
    if (repainted) {
        for (const SDL_Rect& r : *repainted) {
            SDL_Rect in;
            if (SDL_IntersectRect(&r, &all, &in)) rects.push_back(in);
        }
    } else {
        rects.push_back(all);
    }
    for (SDL_Rect r : rects) {
        SDL_Rect to = r;
        SDL_BlitSurface(canvas_, &r, window, &to);
    }
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(win_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace eng
