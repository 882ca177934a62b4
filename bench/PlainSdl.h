// The reference the engine's software frames are measured and checked
// against: a plain SDL loop that replays a frame's draw calls (recorded by
// eng::DrawList) the way a hand-written SDL program would draw them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "eng/DrawList.h"

namespace bench {

// The same draw list through raw SDL calls on a software renderer of its
// own: textures uploaded once up front, every transform mapped to pixels
// once, then per frame only the copies, geometry, fills and clips.
class PlainSdlLoop {
public:
    // `worldToPixels` is the fit the engine used for the recorded frame.
    PlainSdlLoop(SDL_Surface* target, const std::vector<eng::DrawCall>& calls,
                 const eng::Affine& worldToPixels);
    ~PlainSdlLoop();
    PlainSdlLoop(const PlainSdlLoop&) = delete;
    PlainSdlLoop& operator=(const PlainSdlLoop&) = delete;

    void frame();
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct Op {
        eng::DrawCall::Kind kind;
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
