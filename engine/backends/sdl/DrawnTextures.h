// The images a renderer has drawn, each once: its pixels and whether they
// are all opaque, its upload (made when first needed), its runs for
// blending, and the few sizes it was last drawn at, scaled once each. An
// entry goes with its image.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/Texture.h"
#include "sdl/SoftBlit.h"

namespace eng {

class AlphaRuns;

class DrawnTextures {
public:
    struct Scaled {
        int w = 0, h = 0;
        SDL_Rect src{0, 0, 0, 0};     // the part of the image scaled to w x h
        SDL_Rect window{0, 0, 0, 0};  // the part of that kept (the rest was off the target)
        // Blitted straight onto our own surface, or an upload.
        SDL_Surface* surface = nullptr;
        SDL_Texture* tex = nullptr;
        std::uint64_t used = 0;           // the frame that last drew it
        std::shared_ptr<AlphaRuns> runs;  // of surface, made when first blended
    };
    struct Cached {
        std::weak_ptr<void> token;
        SDL_Surface* source = nullptr;    // the image's pixels (not owned)
        SDL_Texture* tex = nullptr;       // uploaded when first needed
        bool opaque = false;              // every pixel's alpha is 255
        std::vector<Scaled> scaled;       // the sizes it was last drawn at, a few
        std::shared_ptr<AlphaRuns> runs;  // of source, made when first blended
    };

    // Uploads to `r` (not owned); cleared before r goes.
    explicit DrawnTextures(SDL_Renderer* r) : r_(r) {}
    ~DrawnTextures() { clear(); }
    DrawnTextures(const DrawnTextures&) = delete;
    DrawnTextures& operator=(const DrawnTextures&) = delete;
    // Uploads to `r` from now on (once cleared: uploads belong to one renderer).
    void setRenderer(SDL_Renderer* r) { r_ = r; }

    // The entry of `data`, made on first use; uploaded at once unless it
    // is blitted from `ownPixels`. Null when it cannot be drawn.
    Cached* find(TextureData& data, bool ownPixels);
    SDL_Texture* upload(Cached& c);
    // The part `src` of c's image at w x h pixels, of that only `window`,
    // drawn in `frame` on an outW x outH target: kept as pixels where
    // `blitter` has a target, else uploaded. Null when it cannot be made
    // or is not worth keeping.
    Scaled* scaled(Cached& c, const SDL_Rect& src, int w, int h, const SDL_Rect& window,
                   std::uint64_t frame, int outW, int outH, SoftBlitter& blitter);
    // Drops the entries of images that are gone.
    void purgeDead();
    void clear();

    // Textures uploaded so far (each image once; scaled copies apart).
    std::size_t uploadCount() const { return uploads_; }
    std::size_t size() const { return cache_.size(); }
    // Scaled copies held now, over every image.
    std::size_t scaledCopyCount() const;

private:
    static void destroy(Cached& c);

    SDL_Renderer* r_;
    std::unordered_map<const TextureData*, Cached> cache_;
    std::size_t uploads_ = 0;
};

}  // namespace eng
