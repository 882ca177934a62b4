// A triangle of an RGBA32 image blended onto an RGBA32 surface with the
// pixels of SDL's software triangle blit (a turned or sheared image is two
// of them), at a fraction of its cost.
#pragma once

#include <SDL.h>

namespace eng {

// How a row's texels are fetched and blended: one at a time (the
// reference), four at a time with SSE2, eight at a time with AVX2.
enum class TexelPath { Scalar, Sse2, Avx2 };

// The widest path this build and CPU have.
TexelPath bestTexelPath();
bool texelPathAvailable(TexelPath path);

// One triangle of `src` blended onto `dst` within `clip`: SDL's software
// triangle blit to the pixel (its half-pixel fixed point, bounds, top-left
// rule, nearest texel and blend arithmetic), each row's inside span found
// at once and the texel stepped along it instead of divided out per pixel.
// `s` are texels, `d` the corners as SDL's geometry queue makes them
// (whole pixels, doubled); `c` the colour and alpha modulation.
void blendTriangle(const SDL_Surface* src, SDL_Point s0, SDL_Point s1, SDL_Point s2,
                   SDL_Surface* dst, const SDL_Rect& clip, SDL_Point d0, SDL_Point d1, SDL_Point d2,
                   SDL_Color c, TexelPath path = bestTexelPath());

// n pixels of `s` blended onto `d` with colour and alpha modulation `c`,
// with the arithmetic of the triangle blit, which is also that of SDL's
// modulated blit.
void blendTinted(const Uint32* s, Uint32* d, int n, SDL_Color c);

}  // namespace eng
