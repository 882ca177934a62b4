#include "sdl/Blend.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng {

AlphaRuns::AlphaRuns(const SDL_Surface* rgba) : w_(rgba->w), h_(rgba->h) {
    rowStart_.reserve(std::size_t(h_) + 1);
    for (int y = 0; y < h_; ++y) {
        rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        int x = 0;
        while (x < w_) {
            const Uint8 a = row[x * 4 + 3];
            if (a == 0) {
                ++x;
                continue;
            }
            const bool opaque = a == 255;
            int end = x + 1;
            while (end < w_ && end - x < 0xFFFF) {
                const Uint8 b = row[end * 4 + 3];
                if (b == 0 || (b == 255) != opaque) break;
                ++end;
            }
            runs_.push_back(
                Run{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x), opaque});
            x = end;
        }
    }
    rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

namespace {

// SDL's blend of one pixel with alpha 1 to 254 (its MMX blit's sums): each
// colour s * a / 256 + d * (255 - a) / 256, the alpha 255 * a / 256 + the
// target's * (255 - a) / 256, every product truncated. Red and blue, green
// and alpha, two at a time.
inline Uint32 blendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24, inv = 255 - a;
    const Uint32 rb = (((s & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu) +
                      (((d & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu);
    const Uint32 ga = ((((s >> 8) & 0xFFu) * a >> 8) | ((a - 1) << 16)) +
                      ((((d >> 8) & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu);
    return rb | ga << 8;
}

// A run of pixels with alpha 1 to 254 blended, four at a time where the
// CPU has SSE2 (SDL's MMX blit, twice as wide).
void blendRun(const Uint32* s, Uint32* d, int n) {
    int k = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i all255 = _mm_set1_epi16(255);
    for (; k + 4 <= n; k += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        const __m128i a32 = _mm_srli_epi32(src, 24);
        const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
        const __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
        const __m128i dLo = _mm_unpacklo_epi8(dst, zero), dHi = _mm_unpackhi_epi8(dst, zero);
        const __m128i lo = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(sLo, _mm_or_si128(aLo, alphaLane)), 8),
            _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_xor_si128(aLo, all255)), 8));
        const __m128i hi = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(sHi, _mm_or_si128(aHi, alphaLane)), 8),
            _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_xor_si128(aHi, all255)), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) d[k] = blendPixel(s[k], d[k]);
}

}  // namespace

void AlphaRuns::blend(const SDL_Surface* src, SDL_Surface* dst, int x, int y,
                      const SDL_Rect& clip) const {
    const int y0 = std::max(y, clip.y), y1 = std::min(y + h_, clip.y + clip.h);
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    for (int ty = y0; ty < y1; ++ty) {
        const int sy = ty - y;
        const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           std::size_t(sy) * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                               std::size_t(ty) * dst->pitch);
        for (std::uint32_t i = rowStart_[sy]; i < rowStart_[sy + 1]; ++i) {
            const Run& r = runs_[i];
            const int a = std::max(x + r.x, cx0), b = std::min(x + r.x + r.n, cx1);
            if (a >= b) continue;
            const Uint32* s = srow + (a - x);
            Uint32* d = drow + a;
            if (r.opaque) {
                std::memcpy(d, s, std::size_t(b - a) * 4);
                continue;
            }
            blendRun(s, d, b - a);
        }
    }
}

bool alphaRunsMatchSdl() {
    // Every alpha over every colour value of a channel, on a noisy target;
    // runs of each kind, and a clip that cuts them.
    const int w = 256, h = 64;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w + 8, h + 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* theirs =
        SDL_CreateRGBSurfaceWithFormat(0, w + 8, h + 8, 32, SDL_PIXELFORMAT_RGBA32);
    bool same = src && ours && theirs;
    if (same) {
        Uint32 seed = 2024;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<Uint8>(seed >> 16);
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* p = static_cast<Uint8*>(src->pixels) + y * src->pitch + x * 4;
                p[0] = next();
                p[1] = next();
                p[2] = next();
                // Alphas in order along a row, with runs of 0 and 255.
                p[3] = y % 4 == 0   ? static_cast<Uint8>(x)
                       : y % 4 == 1 ? (x / 16 % 2 ? 255 : 0)
                                    : next();
            }
        for (int i = 0; i < ours->pitch * ours->h; ++i) {
            const Uint8 v = next();
            static_cast<Uint8*>(ours->pixels)[i] = v;
            static_cast<Uint8*>(theirs->pixels)[i] = v;
        }
        const SDL_Rect clip{5, 3, w - 3, h};
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetClipRect(theirs, &clip);
        SDL_Rect at{3, 4, 0, 0};
        same = SDL_BlitSurface(src, nullptr, theirs, &at) == 0;
        AlphaRuns(src).blend(src, ours, 3, 4, clip);
        same = same &&
               std::memcmp(ours->pixels, theirs->pixels, std::size_t(ours->pitch) * ours->h) == 0;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    return same;
}

}  // namespace eng
