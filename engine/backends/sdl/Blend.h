// Blending RGBA32 pixels onto an RGBA32 surface with the arithmetic of
// SDL's own software blits, at a fraction of their cost. An image is
// walked as runs of its rows: a transparent pixel is skipped, an opaque
// one copied, and only the pixels in between are blended.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

// The rows of an RGBA32 image as runs of pixels that are not transparent,
// each all opaque or all translucent.
class AlphaRuns {
public:
    explicit AlphaRuns(const SDL_Surface* rgba);
    int width() const { return w_; }
    int height() const { return h_; }
    std::size_t runCount() const { return runs_.size(); }

    // `src` (the surface the runs were made of) put down with its top-left
    // at (x, y) on `dst`, within `clip` (inside dst): each pixel as SDL's
    // blit with SDL_BLENDMODE_BLEND and the colour and alpha modulation
    // `mod` blends it.
    void blend(const SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip,
               SDL_Color mod = SDL_Color{255, 255, 255, 255}) const;

private:
    struct Run {
        std::uint16_t x, n;
        bool opaque;
        bool uniform;  // translucent, every pixel `value`
        std::uint32_t value;
    };
    int w_, h_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStart_;  // h + 1 indices into runs_
};

// `n` RGBA32 pixels at `p` under a translucent colour, as SDL's software
// fill blends them: the colour premultiplied, each channel scaled by
// 255 - a, each divided down.
void fillRow(Uint8* p, int n, SDL_Color c);

// Whether AlphaRuns gives the pixels this SDL's blit gives (its arithmetic
// differs with the CPU SDL runs on): tried once on a picture of every alpha
// over a noisy target, unmodulated or with the modulation `mod`.
bool alphaRunsMatchSdl(SDL_Color mod = SDL_Color{255, 255, 255, 255});

}  // namespace eng
