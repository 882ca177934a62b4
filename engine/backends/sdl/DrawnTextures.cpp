#include "sdl/DrawnTextures.h"

#include <algorithm>

#include "sdl/Blend.h"
#include "sdl/SdlGraphics.h"

namespace eng {

namespace {

// Scaled copies an image keeps (a size, or the part a clip leaves of it);
// past that the one drawn longest ago goes, so an image whose scale
// animates holds a few, not one per frame.
constexpr std::size_t kScaledPerImage = 4;

}  // namespace

void DrawnTextures::clear() {
    for (auto& [key, c] : cache_) destroy(c);
    cache_.clear();
}

void DrawnTextures::destroy(Cached& c) {
    for (Scaled& s : c.scaled) {
        if (s.tex) SDL_DestroyTexture(s.tex);
        if (s.surface) SDL_FreeSurface(s.surface);
    }
    c.scaled.clear();
    if (c.tex) SDL_DestroyTexture(c.tex);
    c.tex = nullptr;
}

void DrawnTextures::purgeDead() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.token.expired()) {
            destroy(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t DrawnTextures::scaledCopyCount() const {
    std::size_t n = 0;
    for (const auto& [key, c] : cache_) n += c.scaled.size();
    return n;
}

DrawnTextures::Cached* DrawnTextures::find(TextureData& data, bool ownPixels) {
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
    if (!ownPixels && !upload(in)) {
        cache_.erase(&data);
        return nullptr;
    }
    return &in;
}

SDL_Texture* DrawnTextures::upload(Cached& c) {
    if (c.tex) return c.tex;
    c.tex = SDL_CreateTextureFromSurface(r_, c.source);
    if (!c.tex) return nullptr;
    SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeLinear);
    ++uploads_;
    return c.tex;
}

// The part `src` of the image at w x h pixels, scaled once with the filter
// SDL's software copy scales with on every draw (that copy stretches the
// part it shows into a surface of the drawn size, then puts it down pixel
// for pixel), and of that only `window`. On our own surface the copy is
// kept as pixels and blitted (an upload would hold it twice); anywhere
// else it is uploaded.
DrawnTextures::Scaled* DrawnTextures::scaled(Cached& c, const SDL_Rect& src, int w, int h,
                                             const SDL_Rect& window, std::uint64_t frame, int outW,
                                             int outH, SoftBlitter& blitter) {
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    for (Scaled& s : c.scaled)
        if (s.w == w && s.h == h && same(s.src, src) && same(s.window, window)) {
            s.used = frame;
            return &s;
        }
    // Far larger than the screen (a huge zoom): not worth keeping.
    if (std::int64_t(window.w) * window.h > 4 * std::int64_t(std::max(outW, 1)) * std::max(outH, 1))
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
        stretchWindow(c.source, w, h, window, scaled, blitter.stretchRounding());
    }
    Scaled made{w, h, src, window, nullptr, nullptr, frame, nullptr};
    if (blitter.target()) {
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

}  // namespace eng
