// Draws frames with an SDL_Renderer: a window's, or a software renderer on
// an RGBA32 surface (headless screenshots, benchmarks). World space is
// design units, y up; the director's view maps it to pixels.
//
// On a software renderer it spends as little as it can per frame: an image
// drawn at another size is scaled once (the copy lives as long as the
// image and that size), an opaque image is copied without blending, a
// translucent fill and a turned image on its own surface are blended in
// place (the pixels SDL's software renderer draws), and when the
// director names the rectangles that changed (prepareFrame) only they are
// repainted. The jobs live beside it: the images drawn and their scaled
// copies in DrawnTextures, the pixel arithmetic of SDL's software drawing in
// SoftBlit (with Blend and Triangle), the repainted rectangles and the clip
// stack in Repaint.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "eng/Platform.h"
#include "sdl/DrawnTextures.h"
#include "sdl/Repaint.h"
#include "sdl/SoftBlit.h"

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
    void prepareFrame(std::uint64_t frame, std::uint64_t since,
                      const std::vector<Rect>& damage) override;
    std::uint64_t shownFrame() const override { return repaint_.shown(); }

    // Drops every upload (after the GPU device was reset and lost them).
    void forgetTextures();
    // A software renderer of forSurface's draws into `target` from now on
    // (not owned; RGBA32), the next frame whole.
    void setTarget(SDL_Surface* target);
    // Called at the end of each frame in place of presenting it, with the
    // pixel rectangles repainted (null: the whole target).
    void setPresentHook(std::function<void(const std::vector<SDL_Rect>* repainted)> hook) {
        presentHook_ = std::move(hook);
    }

    SDL_Renderer* sdl() const { return r_; }
    // Textures uploaded so far (each TextureData once; scaled copies apart).
    // On its own surface an image is blitted from its pixels as they are,
    // and uploaded only to be turned or mirrored by SDL.
    std::size_t uploadCount() const { return textures_.uploadCount(); }
    std::size_t cachedTextureCount() const { return textures_.size(); }
    // Scaled copies held now, over every image.
    std::size_t scaledCopyCount() const { return textures_.scaledCopyCount(); }
    // Whether the last frame repainted only lastRepainted() (pixel
    // rectangles), or the whole target.
    bool lastFramePartial() const { return repaint_.partial(); }
    const std::vector<SDL_Rect>& lastRepainted() const { return repaint_.repainted(); }

private:
    void quad(DrawnTextures::Cached* tex, const Affine& toPixels, float w, float h, SDL_Color c);
    void copy(DrawnTextures::Cached& tex, float x, float y, int w, int h, int flip, SDL_Color c);
    bool blendFill(const SDL_Rect& px, SDL_Color c);

    SDL_Renderer* r_;
    DrawnTextures textures_;  // what has been drawn, uploaded and scaled
    SoftBlitter blitter_;     // on forSurface's target, when it is RGBA32
    bool ownsRenderer_ = false;
    bool software_ = false;  // scaled copies pay, and the target keeps its pixels
    int depth_ = 0;
    const View* view_ = nullptr;
    Affine worldToPixels_;
    int outW_ = 0, outH_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::function<void(const std::vector<SDL_Rect>*)> presentHook_;

    Repaint repaint_;  // what each frame draws, under which clip
};

}  // namespace eng
