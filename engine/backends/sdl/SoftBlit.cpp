#include "sdl/SoftBlit.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "sdl/Blend.h"
#include "sdl/SdlGraphics.h"

namespace eng {

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

StretchAxis::StretchAxis(int n, int m) {
    step = static_cast<int>((static_cast<Uint32>(n) << 16) / static_cast<Uint32>(m));
    start = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    int fp = start;
    for (int i = 0; i < m; ++i, fp += step) {
        if (fp < 0)
            ++leftPad;
        else if (static_cast<int>(static_cast<Uint32>(fp) >> 16) > n - 2)
            ++rightPad;
    }
}

void stretchWindow(const SDL_Surface* src, int w, int h, const SDL_Rect& window, SDL_Surface* out,
                   int rounding) {
    const StretchAxis ax(src->w, w), ay(src->h, h);
    const auto* pixels = static_cast<const Uint8*>(src->pixels);
    for (int oy = 0; oy < window.h; ++oy) {
        const int y = window.y + oy;
        int row = 0, fracH = 0, next = 0;
        if (y < ay.leftPad) {
            row = 0;
        } else if (y > h - 1 - ay.rightPad) {
            row = src->h - 1;
        } else {
            const int fp = ay.at(y);
            row = static_cast<int>(static_cast<Uint32>(fp) >> 16);
            fracH = (fp >> 9) & 127;
            next = src->pitch;
        }
        const Uint8* r0 = pixels + std::size_t(row) * src->pitch;
        const Uint8* r1 = r0 + next;
        const unsigned fh0 = static_cast<unsigned>(fracH), fh1 = 128 - fh0;
        auto* dst = static_cast<Uint8*>(out->pixels) + std::size_t(oy) * out->pitch;
        for (int ox = 0; ox < window.w; ++ox, dst += 4) {
            const int x = window.x + ox;
            int col = 0, fracW = 0;
            if (x < ax.leftPad) {
                col = 0;
            } else if (x > w - 1 - ax.rightPad) {
                col = src->w - 2;
                fracW = 128;
            } else {
                const int fp = ax.at(x);
                col = static_cast<int>(static_cast<Uint32>(fp) >> 16);
                fracW = (fp >> 9) & 127;
            }
            const unsigned fw0 = static_cast<unsigned>(fracW), fw1 = 128 - fw0;
            const Uint8* a = r0 + std::size_t(col) * 4;
            const Uint8* b = r1 + std::size_t(col) * 4;
#ifdef __SSE2__
            if (rounding == 1) {
                // The same sums, the four channels at once: each pair of
                // 16-bit products added into 32 bits (pmaddwd).
                const __m128i zero = _mm_setzero_si128();
                Uint32 a2[2], b2[2];
                std::memcpy(a2, a, 8);
                std::memcpy(b2, b, 8);
                // (a, b) of each channel, of the left pixel then the right.
                const __m128i ab =
                    _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a2[0])),
                                                        _mm_cvtsi32_si128(static_cast<int>(b2[0]))),
                                      zero);
                const __m128i abRight =
                    _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a2[1])),
                                                        _mm_cvtsi32_si128(static_cast<int>(b2[1]))),
                                      zero);
                const __m128i fh = _mm_set1_epi32(static_cast<int>(fh1 | fh0 << 16));
                const __m128i left = _mm_madd_epi16(ab, fh), right = _mm_madd_epi16(abRight, fh);
                // (left, right) of each channel, 16 bits each (both < 2^15).
                const __m128i lr = _mm_or_si128(left, _mm_slli_epi32(right, 16));
                const __m128i fw = _mm_set1_epi32(static_cast<int>(fw1 | fw0 << 16));
                const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(lr, fw), 14);
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
                const Uint32 px = static_cast<Uint32>(_mm_cvtsi128_si32(bytes));
                std::memcpy(dst, &px, 4);
                continue;
            }
#endif
            for (int ch = 0; ch < 4; ++ch) {
                const unsigned left = fh1 * a[ch] + fh0 * b[ch];
                const unsigned right = fh1 * a[ch + 4] + fh0 * b[ch + 4];
                dst[ch] = static_cast<Uint8>(rounding == 1
                                                 ? (left * fw1 + right * fw0) >> 14
                                                 : (fw1 * (left >> 7) + fw0 * (right >> 7)) >> 7);
            }
        }
    }
}

// Which rounding SDL's linear stretch has here (its SIMD code rounds once,
// its plain C after each direction; see stretchWindow).
int sdlStretchRounding() {
    int found = 0;
    SDL_Surface* noise = makeRgbaSurface(37, 29);
    if (!noise) return 0;
    Uint32 seed = 12345;
    auto* p = static_cast<Uint8*>(noise->pixels);
    for (int i = 0; i < noise->pitch * noise->h; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = static_cast<Uint8>(seed >> 16);
    }
    const SDL_Point sizes[] = {{83, 61}, {20, 13}, {37, 70}, {111, 29}};
    for (int rounding = 1; rounding <= 2 && found == 0; ++rounding) {
        bool same = true;
        for (const SDL_Point& size : sizes) {
            SDL_Surface* theirs = makeRgbaSurface(size.x, size.y);
            SDL_Surface* ours = makeRgbaSurface(size.x, size.y);
            SDL_Rect all{0, 0, noise->w, noise->h};
            same = theirs && ours && SDL_SoftStretchLinear(noise, &all, theirs, nullptr) == 0;
            if (same) {
                stretchWindow(noise, size.x, size.y, SDL_Rect{0, 0, size.x, size.y}, ours,
                              rounding);
                for (int y = 0; y < size.y && same; ++y)
                    same = std::memcmp(static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch,
                                       static_cast<Uint8*>(ours->pixels) + y * ours->pitch,
                                       std::size_t(size.x) * 4) == 0;
            }
            SDL_FreeSurface(theirs);
            SDL_FreeSurface(ours);
            if (!same) break;
        }
        if (same) found = rounding;
    }
    SDL_FreeSurface(noise);
    return found;
}

// What SDL's scaled blit of a whole srcW x srcH image to `dst`, inside
// the surface, takes under `clip`: the part of the image, rounded as SDL
// rounds it, and where that part lands. False when nothing shows.
bool scaledPart(int srcW, int srcH, const SDL_Rect& dst, const SDL_Rect& clip, SDL_Rect& src,
                SDL_Rect& to) {
    const double sw = static_cast<double>(dst.w) / srcW, sh = static_cast<double>(dst.h) / srcH;
    double sx0 = 0, sy0 = 0, sx1 = srcW, sy1 = srcH;
    double dx0 = dst.x - clip.x, dy0 = dst.y - clip.y;
    double dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
    if (dx0 < 0) {
        sx0 -= dx0 / sw;
        dx0 = 0;
    }
    if (dx1 > clip.w) {
        sx1 -= (dx1 - clip.w) / sw;
        dx1 = clip.w;
    }
    if (dy0 < 0) {
        sy0 -= dy0 / sh;
        dy0 = 0;
    }
    if (dy1 > clip.h) {
        sy1 -= (dy1 - clip.h) / sh;
        dy1 = clip.h;
    }
    dx0 += clip.x;
    dx1 += clip.x;
    dy0 += clip.y;
    dy1 += clip.y;
    src =
        SDL_Rect{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                 static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    to = SDL_Rect{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
                  static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
    if (!intersect(src, SDL_Rect{0, 0, srcW, srcH}, src)) return false;
    return intersect(to, clip, to);
}

bool SoftBlitter::canBlendRuns() {
    if (blendRuns_ < 0) blendRuns_ = alphaRunsMatchSdl() ? 1 : 0;
    return blendRuns_ > 0;
}

bool SoftBlitter::canBlendTintedRuns() {
    // A fade alone, and a fade with a tint (SDL may blit the two apart).
    if (blendTintedRuns_ < 0)
        blendTintedRuns_ = canBlendRuns() && alphaRunsMatchSdl(SDL_Color{255, 255, 255, 200}) &&
                                   alphaRunsMatchSdl(SDL_Color{255, 196, 64, 77})
                               ? 1
                               : 0;
    return blendTintedRuns_ > 0;
}

void SoftBlitter::blit(SDL_Surface* s, std::shared_ptr<AlphaRuns>* runs, const SDL_Rect& at,
                       const SDL_Rect* clip) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetSurfaceBlendMode(s, &mode);
    SDL_GetSurfaceColorMod(s, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(s, &a);
    const bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
    if (runs && mode == SDL_BLENDMODE_BLEND && s->format->format == SDL_PIXELFORMAT_RGBA32 &&
        (tinted ? canBlendTintedRuns() : canBlendRuns())) {
        if (!*runs) *runs = std::make_shared<AlphaRuns>(s);
        SDL_Rect within{0, 0, target_->w, target_->h};
        if (clip && !intersect(within, *clip, within)) return;
        (*runs)->blend(s, target_, at.x, at.y, within, SDL_Color{r, g, b, a});
        return;
    }
    if (mode == SDL_BLENDMODE_NONE && s->format->format == target_->format->format && r == 255 &&
        g == 255 && b == 255 && a == 255 && !SDL_HasColorKey(s) && !SDL_MUSTLOCK(s) &&
        !SDL_MUSTLOCK(target_)) {
        // Unblended onto the same format, SDL's blit copies the rows.
        SDL_Rect within{0, 0, target_->w, target_->h}, to{at.x, at.y, s->w, s->h};
        if (clip && !intersect(within, *clip, within)) return;
        if (!intersect(to, within, to)) return;
        const int bpp = s->format->BytesPerPixel;
        for (int y = 0; y < to.h; ++y)
            std::memcpy(static_cast<Uint8*>(target_->pixels) +
                            std::size_t(to.y + y) * target_->pitch + std::size_t(to.x) * bpp,
                        static_cast<const Uint8*>(s->pixels) +
                            std::size_t(to.y - at.y + y) * s->pitch +
                            std::size_t(to.x - at.x) * bpp,
                        std::size_t(to.w) * bpp);
        return;
    }
    SDL_SetClipRect(target_, clip);
    SDL_Rect to = at;
    SDL_BlitSurface(s, nullptr, target_, &to);
    SDL_SetClipRect(target_, nullptr);
}

void SoftBlitter::fill(const SDL_Rect& r, SDL_Color c) {
    for (int y = r.y; y < r.y + r.h; ++y)
        fillRow(static_cast<Uint8*>(target_->pixels) + std::size_t(y) * target_->pitch +
                    std::size_t(r.x) * 4,
                r.w, c);
}

int SoftBlitter::stretchRounding() {
    if (stretchRounding_ < 0) stretchRounding_ = sdlStretchRounding();
    return stretchRounding_;
}

}  // namespace eng
