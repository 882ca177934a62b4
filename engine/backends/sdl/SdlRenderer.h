// Draws frames with an SDL_Renderer: a window's, or a software renderer on
// an RGBA32 surface (headless screenshots, benchmarks). World space is
// design units, y up; the director's view maps it to pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "eng/Platform.h"

namespace eng {

class View;

class SdlRenderer : public Renderer {
public:
    // Draws with `r` (not owned).
    explicit SdlRenderer(SDL_Renderer* r);
    // A software renderer drawing into `target` (not owned; RGBA32).
    static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* target);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // beginFrame / endFrame pairs nest harmlessly: only the outer pair
    // clears and presents, so a host may bracket a director frame that
    // brackets its own drawing.
    // The view whose fit maps world to pixels; null = the director's.
    void setView(const View* v) { view_ = v; }

    void beginFrame() override;
    void drawTexture(TextureData& tex, const Affine& toWorld, Color3 color,
                     uint8_t opacity) override;
    void fillRect(const Affine& toWorld, Size size, Color4 color, uint8_t opacity) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override;

    // Drops every upload (after the GPU device was reset and lost them).
    void forgetTextures();

    SDL_Renderer* sdl() const { return r_; }
    // Textures uploaded so far (each TextureData once).
    std::size_t uploadCount() const { return uploads_; }
    std::size_t cachedTextureCount() const { return cache_.size(); }

private:
    struct Cached {
        std::weak_ptr<void> token;
        SDL_Texture* tex = nullptr;
    };
    SDL_Texture* textureFor(TextureData& data);
    void purgeDeadTextures();
    void quad(SDL_Texture* tex, const Affine& toPixels, float w, float h, SDL_Color c);
    void applyClip();

    SDL_Renderer* r_;
    bool ownsRenderer_ = false;
    int depth_ = 0;
    const View* view_ = nullptr;
    Affine worldToPixels_;
    int outW_ = 0, outH_ = 0;
    std::vector<SDL_Rect> clips_;
    std::unordered_map<const TextureData*, Cached> cache_;
    std::size_t uploads_ = 0;
};

}  // namespace eng
