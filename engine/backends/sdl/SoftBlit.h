// The software blitter: images put down on an RGBA32 surface of our own
// with the pixels SDL's software renderer would give them, without its
// per-draw costs. An image drawn at another size is scaled once with SDL's
// linear stretch (or only the part of it that lands on the target), and a
// copy at its own size is copied row by row, blended by its runs or left
// to SDL's blit, whichever gives SDL's pixels here.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace eng {

class AlphaRuns;

inline bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

inline bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

// Every pixel of `s` is opaque (false when that cannot be read off it).
bool allOpaque(SDL_Surface* s);

// One axis of SDL's linear stretch of n source pixels to m: the first
// output pixel's source position and the step in 16.16 fixed point, and
// how many output pixels at each end it holds on the edge pixel.
struct StretchAxis {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
    StretchAxis(int n, int m);
    int at(int i) const { return start + i * step; }
};

// SDL's linear stretch of the whole of `src` (RGBA, at least 2 x 2) to
// w x h, made only for the pixels of `window` into `out` (window-sized):
// the same pixels without the rest. `rounding` 1 rounds as SDL's SIMD
// code does (once, at the end), 2 as its plain C (after each direction).
void stretchWindow(const SDL_Surface* src, int w, int h, const SDL_Rect& window, SDL_Surface* out,
                   int rounding);

// Which rounding of stretchWindow this SDL's linear stretch has (1 or 2),
// tried on a picture of noise stretched up, down and each way; 0 when
// neither gives its pixels.
int sdlStretchRounding();

// What SDL's scaled blit of a whole srcW x srcH image to `dst`, inside
// the surface, takes under `clip`: the part of the image, rounded as SDL
// rounds it, and where that part lands. False when nothing shows.
bool scaledPart(int srcW, int srcH, const SDL_Rect& dst, const SDL_Rect& clip, SDL_Rect& src,
                SDL_Rect& to);

// Puts images down on one RGBA32 target as SDL's blit of them would, with
// the checks of this machine's blits made once each.
class SoftBlitter {
public:
    explicit SoftBlitter(SDL_Surface* target = nullptr) : target_(target) {}
    SDL_Surface* target() const { return target_; }
    void setTarget(SDL_Surface* target) { target_ = target; }

    // `s` with its top-left at `at`, within `clip` (or anywhere), with the
    // blend and modulation set on `s`. A blended image goes by `runs` (of
    // s; made when null and wanted) where they blend as SDL's blit does:
    // its transparent pixels skipped, its opaque ones copied.
    void blit(SDL_Surface* s, std::shared_ptr<AlphaRuns>* runs, const SDL_Rect& at,
              const SDL_Rect* clip);
    // `r` (within the target) under a translucent colour, as SDL's
    // software fill blends it.
    void fill(const SDL_Rect& r, SDL_Color c);
    // The rounding stretchWindow needs here, 0 when none gives SDL's pixels.
    int stretchRounding();

private:
    bool canBlendRuns();
    bool canBlendTintedRuns();

    SDL_Surface* target_;
    int stretchRounding_ = -1;
    int blendRuns_ = -1;        // whether AlphaRuns blends as SDL's blit does here
    int blendTintedRuns_ = -1;  // and with modulation
};

}  // namespace eng
