#include "sdl/Blend.h"

#include <algorithm>
#include <cstring>

#include "sdl/Triangle.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#include <immintrin.h>
#endif

// Where the compiler can make a copy for AVX2 and pick it when the CPU has
// it (an x86-64 build on glibc), the loops below have one: twice as wide.
// Not under ThreadSanitizer: the copy is picked by a resolver that runs
// before the sanitizer's runtime is ready, and the program dies at start.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define ENG_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#define ENG_AVX2 1
#else
#define ENG_AVX2_CLONE
#define ENG_AVX2 0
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
            auto add = [this](int from, int to, bool opaque, bool uniform, Uint32 value) {
                if (to > from)
                    runs_.push_back(Run{static_cast<std::uint16_t>(from),
                                        static_cast<std::uint16_t>(to - from), opaque, uniform,
                                        value});
            };
            if (opaque) {
                add(x, end, true, false, 0);
                x = end;
                continue;
            }
            // A translucent area of one colour (a panel's inside) blends
            // the same source into every pixel: a run of its own, when long.
            const auto* px = reinterpret_cast<const Uint32*>(row);
            int mixed = x;
            for (int i = x; i < end;) {
                int j = i + 1;
                while (j < end && px[j] == px[i]) ++j;
                if (j - i >= 16) {
                    add(mixed, i, false, false, 0);
                    add(i, j, false, true, px[i]);
                    mixed = j;
                }
                i = j;
            }
            add(mixed, end, false, false, 0);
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

#if ENG_AVX2
// The same sums as the SSE2 loop of blendRun, eight pixels at a time.
__attribute__((target("avx2"))) int blendRunAvx2(const Uint32* s, Uint32* d, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaLane =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i all255 = _mm256_set1_epi16(255);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
        const __m256i a32 = _mm256_srli_epi32(src, 24);
        const __m256i a16 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
        // Within each 128-bit half, as the SSE2 loop does it.
        const __m256i aLo = _mm256_unpacklo_epi32(a16, a16), aHi = _mm256_unpackhi_epi32(a16, a16);
        const __m256i sLo = _mm256_unpacklo_epi8(src, zero), sHi = _mm256_unpackhi_epi8(src, zero);
        const __m256i dLo = _mm256_unpacklo_epi8(dst, zero), dHi = _mm256_unpackhi_epi8(dst, zero);
        const __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(sLo, _mm256_or_si256(aLo, alphaLane)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_xor_si256(aLo, all255)), 8));
        const __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(sHi, _mm256_or_si256(aHi, alphaLane)), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_xor_si256(aHi, all255)), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_packus_epi16(lo, hi));
    }
    return k;
}
#endif

#if ENG_AVX2
// blendUniform's sums, eight pixels at a time.
__attribute__((target("avx2"))) int blendUniformAvx2(short r, short g, short b, short al, short inv,
                                                     Uint32* d, int n) {
    const __m256i share = _mm256_set_epi16(al, b, g, r, al, b, g, r, al, b, g, r, al, b, g, r);
    const __m256i invs = _mm256_set1_epi16(inv);
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
        const __m256i lo = _mm256_add_epi16(
            share, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), invs), 8));
        const __m256i hi = _mm256_add_epi16(
            share, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), invs), 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), _mm256_packus_epi16(lo, hi));
    }
    return k;
}
#endif

// A run of one translucent colour `s`: the source's share of each channel
// is the same for every pixel, added to the target's share.
void blendUniform(Uint32 s, Uint32* d, int n) {
    const Uint32 a = s >> 24, inv = 255 - a;
    const Uint32 rbS = ((s & 0x00FF00FFu) * a >> 8) & 0x00FF00FFu;
    const Uint32 gaS = (((s >> 8) & 0xFFu) * a >> 8) | ((a - 1) << 16);
    int k = 0;
#if ENG_AVX2
    if (n >= 8 && __builtin_cpu_supports("avx2"))
        k = blendUniformAvx2(static_cast<short>(rbS & 0xFF), static_cast<short>(gaS & 0xFF),
                             static_cast<short>(rbS >> 16), static_cast<short>(gaS >> 16),
                             static_cast<short>(inv), d, n);
#endif
#ifdef __SSE2__
    // The shares as 16-bit lanes: red, green, blue, alpha of two pixels.
    const short r = static_cast<short>(rbS & 0xFF), b = static_cast<short>(rbS >> 16);
    const short g = static_cast<short>(gaS & 0xFF), al = static_cast<short>(gaS >> 16);
    const __m128i share = _mm_set_epi16(al, b, g, r, al, b, g, r);
    const __m128i invs = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        const __m128i lo = _mm_add_epi16(
            share, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), invs), 8));
        const __m128i hi = _mm_add_epi16(
            share, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), invs), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) {
        const Uint32 t = d[k];
        d[k] = (rbS + (((t & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu)) |
               (gaS + ((((t >> 8) & 0x00FF00FFu) * inv >> 8) & 0x00FF00FFu)) << 8;
    }
}

// A run of pixels with alpha 1 to 254 blended, four at a time where the
// CPU has SSE2 (SDL's MMX blit, twice as wide), eight with AVX2.
void blendRun(const Uint32* s, Uint32* d, int n) {
    int k = 0;
#if ENG_AVX2
    if (n >= 8 && __builtin_cpu_supports("avx2")) k = blendRunAvx2(s, d, n);
#endif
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
        const __m128i lo =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, _mm_or_si128(aLo, alphaLane)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_xor_si128(aLo, all255)), 8));
        const __m128i hi =
            _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, _mm_or_si128(aHi, alphaLane)), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_xor_si128(aHi, all255)), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) d[k] = blendPixel(s[k], d[k]);
}

}  // namespace

void AlphaRuns::blend(const SDL_Surface* src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip,
                      SDL_Color mod) const {
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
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
            if (tinted) {
                blendTinted(s, d, b - a, mod);
                continue;
            }
            if (r.opaque) {
                std::memcpy(d, s, std::size_t(b - a) * 4);
                continue;
            }
            if (r.uniform)
                blendUniform(r.value, d, b - a);
            else
                blendRun(s, d, b - a);
        }
    }
}

ENG_AVX2_CLONE void fillRow(Uint8* p, int n, SDL_Color c) {
    const unsigned a = c.a, inva = 255 - a;
    const unsigned pr = c.r * a / 255, pg = c.g * a / 255, pb = c.b * a / 255;
    for (int x = 0; x < n; ++x, p += 4) {
        p[0] = static_cast<Uint8>(inva * p[0] / 255 + pr);
        p[1] = static_cast<Uint8>(inva * p[1] / 255 + pg);
        p[2] = static_cast<Uint8>(inva * p[2] / 255 + pb);
        p[3] = static_cast<Uint8>(inva * p[3] / 255 + a);
    }
}

bool alphaRunsMatchSdl(SDL_Color mod) {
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
                // Alphas in order along a row, with runs of 0 and 255; a
                // row of one translucent colour for each alpha.
                p[3] = y % 4 == 0   ? static_cast<Uint8>(x)
                       : y % 4 == 1 ? (x / 16 % 2 ? 255 : 0)
                                    : next();
                if (y % 4 == 2) {
                    const Uint8 a = static_cast<Uint8>(1 + y * 4 % 254);
                    const Uint8 one[4] = {static_cast<Uint8>(y * 37), static_cast<Uint8>(y * 11),
                                          static_cast<Uint8>(255 - y), a};
                    std::memcpy(p, one, 4);
                }
            }
        for (int i = 0; i < ours->pitch * ours->h; ++i) {
            const Uint8 v = next();
            static_cast<Uint8*>(ours->pixels)[i] = v;
            static_cast<Uint8*>(theirs->pixels)[i] = v;
        }
        const SDL_Rect clip{5, 3, w - 3, h};
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(src, mod.r, mod.g, mod.b);
        SDL_SetSurfaceAlphaMod(src, mod.a);
        SDL_SetClipRect(theirs, &clip);
        SDL_Rect at{3, 4, 0, 0};
        same = SDL_BlitSurface(src, nullptr, theirs, &at) == 0;
        AlphaRuns(src).blend(src, ours, 3, 4, clip, mod);
        same = same &&
               std::memcmp(ours->pixels, theirs->pixels, std::size_t(ours->pitch) * ours->h) == 0;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    return same;
}

}  // namespace eng
