// A frame as a list of draw calls, captured from the engine's renderer
// interface, and a plain SDL loop that replays it: the reference the
// engine's own frame cost is measured against.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "eng/Platform.h"

namespace bench {

struct DrawCall {
    enum class Kind { Texture, Fill, PushClip, PopClip } kind = Kind::Texture;
    eng::TextureData* tex = nullptr;   // Texture
    eng::Affine toWorld;               // Texture, Fill
    eng::Color3 color{255, 255, 255};  // Texture
    eng::Color4 fill{0, 0, 0, 0};      // Fill
    eng::Size size;                    // Fill
    uint8_t opacity = 255;             // Texture, Fill
    eng::Rect clip;                    // PushClip (world)
};

// Captures each call the scene makes; draws nothing.
class RecordingRenderer : public eng::Renderer {
public:
    void beginFrame() override { calls.clear(); }
    void drawTexture(eng::TextureData& tex, const eng::Affine& toWorld, eng::Color3 color,
                     uint8_t opacity) override;
    void fillRect(const eng::Affine& toWorld, eng::Size size, eng::Color4 color,
                  uint8_t opacity) override;
    void pushClip(const eng::Rect& world) override;
    void popClip() override;
    void endFrame() override {}

    std::vector<DrawCall> calls;
};

// The same draw list through raw SDL calls on a software renderer of its
// own: textures uploaded once up front, every transform mapped to pixels
// once, then per frame only the copies, geometry, fills and clips.
class PlainSdlLoop {
public:
    // `worldToPixels` is the fit the engine used for the recorded frame.
    PlainSdlLoop(SDL_Surface* target, const std::vector<DrawCall>& calls,
                 const eng::Affine& worldToPixels);
    ~PlainSdlLoop();
    PlainSdlLoop(const PlainSdlLoop&) = delete;
    PlainSdlLoop& operator=(const PlainSdlLoop&) = delete;

    void frame();
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Op {
        DrawCall::Kind kind;
        SDL_Texture* tex = nullptr;  // null for fills
        eng::Affine toPixels;
        float w = 0, h = 0;
        SDL_Color color{255, 255, 255, 255};
        SDL_Rect clip{0, 0, 0, 0};
        bool clipOn = false;
    };
    void quad(const Op& op);

    SDL_Renderer* r_ = nullptr;
    int outW_ = 0, outH_ = 0;
    std::vector<Op> ops_;
    std::vector<SDL_Texture*> textures_;
};

// The world-to-pixels map the engine's renderer uses for the director's
// view on an output of w x h pixels.
eng::Affine viewToPixels(int w, int h);

}  // namespace bench
