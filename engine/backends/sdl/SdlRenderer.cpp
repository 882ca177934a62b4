#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "eng/Director.h"
#include "sdl/Blend.h"
#include "sdl/SdlGraphics.h"
#include "sdl/Triangle.h"

namespace eng {

namespace {

// Scaled copies an image keeps (a size, or the part a clip leaves of it);
// past that the one drawn longest ago goes, so an image whose scale
// animates holds a few, not one per frame.
constexpr std::size_t kScaledPerImage = 4;
// What SDL's integer placement of a float rectangle and linear filtering
// can reach beyond the rectangle's exact bounds, in pixels.
constexpr int kPad = 2;

bool sameMap(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

// The pixels a world rectangle can touch, padded, within the output.
SDL_Rect pixelBounds(const Rect& px, int outW, int outH) {
    const int x0 = std::max(0, static_cast<int>(std::floor(px.getMinX())) - kPad);
    const int y0 = std::max(0, static_cast<int>(std::floor(px.getMinY())) - kPad);
    const int x1 = std::min(outW, static_cast<int>(std::ceil(px.getMaxX())) + kPad);
    const int y1 = std::min(outH, static_cast<int>(std::ceil(px.getMaxY())) + kPad);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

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

// One axis of SDL's linear stretch of n source pixels to m: the first
// output pixel's source position and the step in 16.16 fixed point, and
// how many output pixels at each end it holds on the edge pixel.
struct StretchAxis {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
    StretchAxis(int n, int m) {
        step = static_cast<int>((static_cast<Uint32>(n) << 16) / static_cast<Uint32>(m));
        start =
            static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
        int fp = start;
        for (int i = 0; i < m; ++i, fp += step) {
            if (fp < 0)
                ++leftPad;
            else if (static_cast<int>(static_cast<Uint32>(fp) >> 16) > n - 2)
                ++rightPad;
        }
    }
    int at(int i) const { return start + i * step; }
};

// SDL's linear stretch of the whole of `src` (RGBA, at least 2 x 2) to
// w x h, made only for the pixels of `window` into `out` (window-sized):
// the same pixels without the rest. `rounding` 1 rounds as SDL's SIMD
// code does (once, at the end), 2 as its plain C (after each direction).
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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : r_(r) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* target) {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) return nullptr;
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    out->software_ = true;
    if (target->format->format == SDL_PIXELFORMAT_RGBA32) out->target_ = target;
    return out;
}

SdlRenderer::~SdlRenderer() {
    forgetTextures();
    if (ownsRenderer_) SDL_DestroyRenderer(r_);
}

void SdlRenderer::destroy(Cached& c) {
    for (Scaled& s : c.scaled) {
        if (s.tex) SDL_DestroyTexture(s.tex);
        if (s.surface) SDL_FreeSurface(s.surface);
    }
    c.scaled.clear();
    if (c.tex) SDL_DestroyTexture(c.tex);
    c.tex = nullptr;
}

void SdlRenderer::forgetTextures() {
    for (auto& [key, c] : cache_) destroy(c);
    cache_.clear();
    shown_ = 0;  // the target's pixels may have gone with them
}

void SdlRenderer::setTarget(SDL_Surface* target) {
    if (!ownsRenderer_) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) return;
    forgetTextures();  // uploads belong to the old renderer
    SDL_DestroyRenderer(r_);
    r_ = r;
    target_ = target->format->format == SDL_PIXELFORMAT_RGBA32 ? target : nullptr;
    framesDrawn_ = 0;
}

std::size_t SdlRenderer::scaledCopyCount() const {
    std::size_t n = 0;
    for (const auto& [key, c] : cache_) n += c.scaled.size();
    return n;
}

void SdlRenderer::purgeDeadTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.token.expired()) {
            destroy(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::prepareFrame(std::uint64_t frame, std::uint64_t since,
                               const std::vector<Rect>& damage) {
    pendingFrame_ = frame;
    pendingSince_ = since;
    pendingDamage_.assign(damage.begin(), damage.end());
}

void SdlRenderer::beginFrame() {
    if (depth_++ > 0) return;
    purgeDeadTextures();
    SDL_GetRendererOutputSize(r_, &outW_, &outH_);
    const View* v = view_ ? view_ : Director::getInstance()->getView();
    if (v && v->getFrameSize().width > 0 && v->getFrameSize().height > 0) {
        // Read the fit off the view as an affine map, then scale frame
        // pixels to output pixels (they differ on high-density displays).
        Vec2 o = v->worldToScreen({0, 0});
        Vec2 ex = v->worldToScreen({1, 0}) - o;
        Vec2 ey = v->worldToScreen({0, 1}) - o;
        float sx = outW_ / v->getFrameSize().width;
        float sy = outH_ / v->getFrameSize().height;
        worldToPixels_ = {ex.x * sx, ex.y * sy, ey.x * sx, ey.y * sy, o.x * sx, o.y * sy};
    } else {
        worldToPixels_ = {1, 0, 0, -1, 0, static_cast<float>(outH_)};
    }
    clips_.clear();
    clipApplied_ = false;
    appliedClip_ = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(r_, nullptr);

    // Only a target that still holds the frame the damage is counted from,
    // at the same size and fit, can be repainted in part.
    damagePx_.clear();
    partial_ = software_ && framesDrawn_ > 0 && pendingFrame_ != 0 && pendingSince_ != 0 &&
               pendingSince_ == shown_ && !pendingDamage_.empty() && outW_ == lastW_ &&
               outH_ == lastH_ && sameMap(worldToPixels_, lastMap_);
    if (partial_) {
        for (const Rect& w : pendingDamage_) {
            SDL_Rect px = pixelBounds(worldToPixels_.applyRect(w), outW_, outH_);
            if (px.w > 0 && px.h > 0) damagePx_.push_back(px);
        }
    }
    clearPending_ = true;
}

void SdlRenderer::clearPending(const SDL_Rect* covering) {
    if (!clearPending_) return;
    clearPending_ = false;
    // A first draw that paints every pixel to clear opaquely leaves
    // nothing of the clear to see.
    if (covering && clips_.empty()) {
        if (!partial_ && covers(*covering, SDL_Rect{0, 0, outW_, outH_})) return;
        if (partial_ && std::all_of(damagePx_.begin(), damagePx_.end(),
                                    [&](const SDL_Rect& d) { return covers(*covering, d); }))
            return;
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    setClip(nullptr);
    if (!partial_) {
        SDL_RenderClear(r_);
        return;
    }
    for (const SDL_Rect& d : damagePx_) SDL_RenderFillRect(r_, &d);
}

void SdlRenderer::setClip(const SDL_Rect* r) {
    if (!r) {
        if (!clipApplied_) return;
        clipApplied_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    if (clipApplied_ && appliedClip_.x == r->x && appliedClip_.y == r->y &&
        appliedClip_.w == r->w && appliedClip_.h == r->h)
        return;
    clipApplied_ = true;
    appliedClip_ = *r;
    SDL_RenderSetClipRect(r_, r);
}

bool SdlRenderer::clipFor(std::size_t i, SDL_Rect& out) const {
    if (!partial_) {
        if (clips_.empty()) return false;
        out = clips_.back();
        return true;
    }
    out = damagePx_[i];
    if (clips_.empty()) return true;
    return intersect(out, clips_.back(), out);
}

// Runs draw(clip) once for each place the call may paint: under the clip
// stack's rectangle (or none) in a whole frame, under each repainted
// rectangle it meets (within the clip stack's) in a partial one. `clip`
// is the rectangle set, or null.
template <class Draw>
void SdlRenderer::eachRepaint(const SDL_Rect& bounds, Draw&& draw) {
    if (!partial_) {
        if (clips_.empty()) {
            setClip(nullptr);
            draw(static_cast<const SDL_Rect*>(nullptr));
            return;
        }
        SDL_Rect c = clips_.back(), hit;
        if (c.w <= 0 || c.h <= 0 || !intersect(c, bounds, hit)) return;  // clipped away
        setClip(&c);
        draw(static_cast<const SDL_Rect*>(&c));
        return;
    }
    for (std::size_t i = 0; i < damagePx_.size(); ++i) {
        SDL_Rect c, hit;
        if (!clipFor(i, c) || !intersect(c, bounds, hit)) continue;
        setClip(&c);
        draw(static_cast<const SDL_Rect*>(&c));
    }
}

SdlRenderer::Cached* SdlRenderer::textureFor(TextureData& data) {
    auto* sdata = dynamic_cast<SdlTextureData*>(&data);
    if (!sdata || !sdata->surface() || sdata->width() <= 0 || sdata->height() <= 0) return nullptr;
    auto it = cache_.find(&data);
    if (it != cache_.end()) {
        if (!it->second.token.expired()) return &it->second;
        // Same address, new data: the old upload is stale.
        destroy(it->second);
        cache_.erase(it);
    }
    Cached c;
    c.token = sdata->token();
    c.source = sdata->surface();
    c.opaque = allOpaque(sdata->surface());
    Cached& in = cache_.emplace(&data, std::move(c)).first->second;
    // Blitted from its own pixels where it can be, it is uploaded when first
    // needed; anywhere else it is needed at once.
    if (!target_ && !upload(in)) {
        cache_.erase(&data);
        return nullptr;
    }
    return &in;
}

SDL_Texture* SdlRenderer::upload(Cached& c) {
    if (c.tex) return c.tex;
    c.tex = SDL_CreateTextureFromSurface(r_, c.source);
    if (!c.tex) return nullptr;
    SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeLinear);
    ++uploads_;
    return c.tex;
}

// Which rounding SDL's linear stretch has here (its SIMD code rounds once,
// its plain C after each direction; see stretchWindow): tried once on a
// picture of noise, stretched up, down and each way, by SDL and by us.
bool SdlRenderer::canScaleWindows() {
    if (windowScaling_ >= 0) return windowScaling_ > 0;
    windowScaling_ = 0;
    SDL_Surface* noise = makeRgbaSurface(37, 29);
    if (!noise) return false;
    Uint32 seed = 12345;
    auto* p = static_cast<Uint8*>(noise->pixels);
    for (int i = 0; i < noise->pitch * noise->h; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = static_cast<Uint8>(seed >> 16);
    }
    const SDL_Point sizes[] = {{83, 61}, {20, 13}, {37, 70}, {111, 29}};
    for (int rounding = 1; rounding <= 2 && windowScaling_ == 0; ++rounding) {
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
        if (same) windowScaling_ = rounding;
    }
    SDL_FreeSurface(noise);
    return windowScaling_ > 0;
}

// The part `src` of the image at w x h pixels, scaled once with the filter
// SDL's software copy scales with on every draw (that copy stretches the
// part it shows into a surface of the drawn size, then puts it down pixel
// for pixel), and of that only `window`. On our own surface the copy is
// kept as pixels and blitted (an upload would hold it twice); anywhere
// else it is uploaded.
SdlRenderer::Scaled* SdlRenderer::scaledFor(Cached& c, const SDL_Rect& src, int w, int h,
                                            const SDL_Rect& window) {
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    for (Scaled& s : c.scaled)
        if (s.w == w && s.h == h && same(s.src, src) && same(s.window, window)) {
            s.used = framesDrawn_;
            return &s;
        }
    // Far larger than the screen (a huge zoom): not worth keeping.
    if (std::int64_t(window.w) * window.h >
        4 * std::int64_t(std::max(outW_, 1)) * std::max(outH_, 1))
        return nullptr;
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, window.w, window.h, 32, c.source->format->format);
    if (!scaled) return nullptr;
    if (same(window, SDL_Rect{0, 0, w, h})) {
        SDL_Rect from = src;
        if (SDL_SoftStretchLinear(c.source, &from, scaled, nullptr) != 0) {
            SDL_FreeSurface(scaled);
            return nullptr;
        }
    } else {
        stretchWindow(c.source, w, h, window, scaled, windowScaling_);
    }
    Scaled made{w, h, src, window, nullptr, nullptr, framesDrawn_, nullptr};
    if (target_) {
        made.surface = scaled;
    } else {
        made.tex = SDL_CreateTextureFromSurface(r_, scaled);
        SDL_FreeSurface(scaled);
        if (!made.tex) return nullptr;
        SDL_SetTextureScaleMode(made.tex, SDL_ScaleModeLinear);
    }
    if (c.scaled.size() >= kScaledPerImage) {
        auto oldest =
            std::min_element(c.scaled.begin(), c.scaled.end(),
                             [](const Scaled& a, const Scaled& b) { return a.used < b.used; });
        if (oldest->tex) SDL_DestroyTexture(oldest->tex);
        if (oldest->surface) SDL_FreeSurface(oldest->surface);
        c.scaled.erase(oldest);
    }
    c.scaled.push_back(made);
    return &c.scaled.back();
}

bool SdlRenderer::canBlendRuns() {
    if (blendRuns_ < 0) blendRuns_ = alphaRunsMatchSdl() ? 1 : 0;
    return blendRuns_ > 0;
}

bool SdlRenderer::canBlendTintedRuns() {
    // A fade alone, and a fade with a tint (SDL may blit the two apart).
    if (blendTintedRuns_ < 0)
        blendTintedRuns_ = canBlendRuns() && alphaRunsMatchSdl(SDL_Color{255, 255, 255, 200}) &&
                                   alphaRunsMatchSdl(SDL_Color{255, 196, 64, 77})
                               ? 1
                               : 0;
    return blendTintedRuns_ > 0;
}

// `s` put down at `at` on our own surface, within `clip` (or anywhere): the
// blit SDL's software copy makes of an image at its own size, with the
// blend and modulation set on `s`. A blended image goes by its runs: its
// transparent pixels skipped, its opaque ones copied (when unmodulated).
void SdlRenderer::blit(SDL_Surface* s, std::shared_ptr<AlphaRuns>* runs, const SDL_Rect& at,
                       const SDL_Rect* clip) {
    SDL_RenderFlush(r_);  // what is queued lands first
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

namespace {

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

}  // namespace

// An axis-aligned image at (x, y), w x h pixels as SDL places it.
void SdlRenderer::copy(Cached& tex, float x, float y, int w, int h, int flip, SDL_Color c) {
    const int srcW = tex.source->w, srcH = tex.source->h;
    SDL_Texture* t = nullptr;
    SDL_Surface* direct = nullptr;               // blitted onto our own surface instead
    std::shared_ptr<AlphaRuns>* runs = nullptr;  // direct's
    SDL_FRect dst{x, y, static_cast<float>(w), static_cast<float>(h)};
    // SDL's software copy truncates each of x, y, w and h.
    SDL_Rect px{static_cast<int>(x), static_cast<int>(y), w, h};
    // A mirrored copy is left to SDL: it scales into a surface of another
    // format, and blends that with other arithmetic.
    bool scaled = false;
    if ((w != srcW || h != srcH) && w > 0 && h > 0 && flip == SDL_FLIP_NONE) {
        const bool inside = px.x >= 0 && px.y >= 0 && px.x + w <= outW_ && px.y + h <= outH_;
        SDL_Rect clip;
        if (inside && !clips_.empty() &&
            intersect(clips_.back(), SDL_Rect{0, 0, outW_, outH_}, clip) && !covers(clip, px)) {
            // Cut by the clip, SDL scales only the part that shows.
            SDL_Rect part, to;
            if (!scaledPart(srcW, srcH, px, clip, part, to)) return;
            if (Scaled* s = scaledFor(tex, part, to.w, to.h, SDL_Rect{0, 0, to.w, to.h})) {
                scaled = true;
                t = s->tex;
                direct = s->surface;
                runs = &s->runs;
                px = to;
                dst = SDL_FRect{static_cast<float>(to.x), static_cast<float>(to.y),
                                static_cast<float>(to.w), static_cast<float>(to.h)};
            }
        } else {
            // Partly off the target, SDL scales the whole image and puts
            // down what lands on the target: only that part is made and kept.
            SDL_Rect window{0, 0, w, h}, on;
            if (!inside && srcW >= 2 && srcH >= 2 && canScaleWindows() &&
                intersect(px, SDL_Rect{0, 0, outW_, outH_}, on))
                window = SDL_Rect{on.x - px.x, on.y - px.y, on.w, on.h};
            if (Scaled* s = scaledFor(tex, SDL_Rect{0, 0, srcW, srcH}, w, h, window)) {
                scaled = true;
                t = s->tex;
                direct = s->surface;
                runs = &s->runs;
                px = SDL_Rect{px.x + window.x, px.y + window.y, window.w, window.h};
                if (window.w != w || window.h != h)
                    dst = SDL_FRect{static_cast<float>(px.x), static_cast<float>(px.y),
                                    static_cast<float>(px.w), static_cast<float>(px.h)};
            }
        }
    }
    if (!scaled) {
        if (target_ && flip == SDL_FLIP_NONE && w == srcW && h == srcH) {
            direct = tex.source;
            runs = &tex.runs;
        } else if (!(t = upload(tex))) {
            return;
        }
    }
    // Blending an opaque pixel gives the pixel itself. (A mirrored copy
    // keeps blending: SDL mirrors an unblended image another way.)
    const bool opaque =
        tex.opaque && flip == SDL_FLIP_NONE && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255;
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (direct) {
        SDL_SetSurfaceBlendMode(direct, mode);
        SDL_SetSurfaceColorMod(direct, c.r, c.g, c.b);
        SDL_SetSurfaceAlphaMod(direct, c.a);
    } else {
        SDL_SetTextureBlendMode(t, mode);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
    }
    clearPending(opaque ? &px : nullptr);
    eachRepaint(px, [&](const SDL_Rect* clip) {
        if (direct)
            blit(direct, runs, px, clip);
        else if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, t, nullptr, &dst);
        else
            SDL_RenderCopyExF(r_, t, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    });
}

// A translucent fill blended straight into the surface, as SDL's software
// fill blends it (the colour premultiplied, the rest scaled by 255 - a,
// each divided down): the same pixels, without its per-pixel format
// lookups. False when there is no surface of ours to blend into.
bool SdlRenderer::blendFill(const SDL_Rect& px, SDL_Color c) {
    if (!target_) return false;
    SDL_Rect r;
    if (!intersect(px, SDL_Rect{0, 0, target_->w, target_->h}, r)) return true;
    if (clipApplied_ && !intersect(r, appliedClip_, r)) return true;
    SDL_RenderFlush(r_);  // what is queued lands first
    for (int y = r.y; y < r.y + r.h; ++y)
        fillRow(static_cast<Uint8*>(target_->pixels) + std::size_t(y) * target_->pitch +
                    std::size_t(r.x) * 4,
                r.w, c);
    return true;
}

void SdlRenderer::quad(Cached* tex, const Affine& m, float w, float h, SDL_Color c) {
    const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
    const Rect box = m.applyRect(Rect(0, 0, w, h));
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(),
                maxY = box.getMaxY();
    if (maxX <= 0 || maxY <= 0 || minX >= outW_ || minY >= outH_) return;  // off screen
    if (maxX - minX <= 0 || maxY - minY <= 0) return;

    // Rotations by multiples of 90 degrees leave float dust in the matrix.
    const float eps = 1e-4f * (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d));
    if (std::fabs(m.b) <= eps && std::fabs(m.c) <= eps) {
        // Axis-aligned (possibly mirrored): a plain copy is faster and
        // sharper than triangles.
        if (!tex) {
            const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
            // SDL's software fill truncates each of x, y, w and h, and
            // fills at least one pixel each way.
            const SDL_Rect px{static_cast<int>(minX), static_cast<int>(minY),
                              std::max(static_cast<int>(maxX - minX), 1),
                              std::max(static_cast<int>(maxY - minY), 1)};
            clearPending(nullptr);
            eachRepaint(px, [&](const SDL_Rect*) {
                if (software_ && blendFill(px, c)) return;
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(r_, &dst);
            });
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;  // y up in node space maps to y down
        if (software_) {
            copy(*tex, minX, minY, static_cast<int>(maxX - minX), static_cast<int>(maxY - minY),
                 flip, c);
            return;
        }
        // A GPU places and filters the float rectangle itself.
        SDL_Texture* t = upload(*tex);
        if (!t) return;
        const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        SDL_SetTextureBlendMode(t,
                                tex->opaque && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255
                                    ? SDL_BLENDMODE_NONE
                                    : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        clearPending(nullptr);
        const SDL_Rect px = pixelBounds(box, outW_, outH_);
        eachRepaint(px, [&](const SDL_Rect*) {
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r_, t, nullptr, &dst);
            else
                SDL_RenderCopyExF(r_, t, nullptr, &dst, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
        });
        return;
    }

    // The image's lower-left (0, 0) is its bottom row: v = 1.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {p[i].x, p[i].y};
        v[i].color = c;
        v[i].tex_coord = uv[i];
    }
    // (Past a few thousand pixels SDL's own integer arithmetic overflows.)
    const bool near = std::all_of(p, p + 4, [](const Vec2& q) {
        return std::fabs(q.x) <= 4096.f && std::fabs(q.y) <= 4096.f;
    });
    if (tex && target_ && near && tex->source->format->format == SDL_PIXELFORMAT_RGBA32) {
        // SDL's own triangle blit reads and writes every pixel through
        // generic format code and divides out each texel: the same
        // pixels, blended here at a fraction of the cost.
        SDL_Point d[4], s[4];
        const int tw = tex->source->w, th = tex->source->h;
        for (int i = 0; i < 4; ++i) {
            d[i] = SDL_Point{static_cast<int>(p[i].x) * 2, static_cast<int>(p[i].y) * 2};
            s[i] = SDL_Point{static_cast<int>(uv[i].x * static_cast<float>(tw)),
                             static_cast<int>(uv[i].y * static_cast<float>(th))};
        }
        clearPending(nullptr);
        const SDL_Rect px = pixelBounds(box, outW_, outH_);
        eachRepaint(px, [&](const SDL_Rect* clip) {
            SDL_RenderFlush(r_);  // what is queued lands first
            const SDL_Rect all{0, 0, target_->w, target_->h};
            const SDL_Rect& in = clip ? *clip : all;
            blendTriangle(tex->source, s[0], s[1], s[2], target_, in, d[0], d[1], d[2], c);
            blendTriangle(tex->source, s[0], s[2], s[3], target_, in, d[0], d[2], d[3], c);
        });
        return;
    }
    SDL_Texture* t = tex ? upload(*tex) : nullptr;
    if (tex && !t) return;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    clearPending(nullptr);
    const SDL_Rect px = pixelBounds(box, outW_, outH_);
    const bool quarterTurn = std::fabs(m.a) <= eps && std::fabs(m.d) <= eps;
    eachRepaint(px, [&](const SDL_Rect*) {
        if (quarterTurn) {
            // A quarter turn gives a screen-aligned rectangle, which SDL's
            // software path turns into a plain copy that ignores the rotated
            // texture coordinates. One triangle per call keeps it a triangle.
            const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
            SDL_RenderGeometry(r_, t, v, 4, first, 3);
            SDL_RenderGeometry(r_, t, v, 4, second, 3);
            return;
        }
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, t, v, 4, idx, 6);
    });
}

void SdlRenderer::drawTexture(TextureData& data, const Affine& toWorld, Color3 color,
                              uint8_t opacity) {
    if (opacity == 0) return;
    Cached* tex = textureFor(data);
    if (!tex) return;
    quad(tex, worldToPixels_ * toWorld, static_cast<float>(data.width()),
         static_cast<float>(data.height()), SDL_Color{color.r, color.g, color.b, opacity});
}

void SdlRenderer::fillRect(const Affine& toWorld, Size size, Color4 color, uint8_t opacity) {
    auto a = static_cast<uint8_t>(color.a * opacity / 255);
    if (a == 0) return;
    quad(nullptr, worldToPixels_ * toWorld, size.width, size.height,
         SDL_Color{color.r, color.g, color.b, a});
}

void SdlRenderer::pushClip(const Rect& world) {
    const Affine& m = worldToPixels_;
    const Rect box = m.applyRect(world);
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(),
                maxY = box.getMaxY();
    int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    if (!clips_.empty()) {
        // Nested clips intersect.
        const SDL_Rect& o = clips_.back();
        x0 = std::max(x0, o.x);
        y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void SdlRenderer::endFrame() {
    if (depth_ == 0 || --depth_ > 0) return;
    clearPending(nullptr);
    setClip(nullptr);
    clips_.clear();
    if (presentHook_)
        presentHook_(partial_ ? &damagePx_ : nullptr);
    else
        SDL_RenderPresent(r_);
    shown_ = pendingFrame_;  // 0 for a frame drawn outside the director's present
    pendingFrame_ = pendingSince_ = 0;
    pendingDamage_.clear();
    lastW_ = outW_;
    lastH_ = outH_;
    lastMap_ = worldToPixels_;
    ++framesDrawn_;
}

}  // namespace eng
