// The reference loop: what a hand-written SDL program drawing the same
// frame would do, with no scene graph in between.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "PlainSdl.h"
#include "eng/Director.h"
#include "sdl/SdlGraphics.h"

namespace bench {

namespace {

using Kind = eng::DrawCall::Kind;

// Each edge is rounded by itself and the size taken from the rounded edges, so two rectangles that
// share an edge in world units also share it in pixels. Edges at 10.4 and 20.6 give x 10 and width
// 21 - 10 = 11, where rounding the width of 10.2 would give 10.
SDL_Rect pixelRect(const eng::Affine& m, const eng::Rect& world) {
    const eng::Rect box = m.applyRect(world);
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(),
                maxY = box.getMaxY();
    int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that don't meet give a size of 0, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and a width of max(0, -10) = 0.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Everything that can be worked out once is done here: uploads, matrices, alphas and the clip
// stack. frame() only replays ops_, so a scene that changes later needs a new loop built from a
// new draw list. Without a renderer, ops_ stays empty and frame() returns at once.
PlainSdlLoop::PlainSdlLoop(SDL_Surface* target, const std::vector<eng::DrawCall>& calls,
                           const eng::Affine& worldToPixels) {
    r_ = SDL_CreateSoftwareRenderer(target);
    if (!r_) return;
    SDL_GetRendererOutputSize(r_, &outW_, &outH_);
    // Calls that share texture data share one upload, and textures_ gets each created texture
    // once, for the destructor. A failed upload leaves a null entry, so the next call with that
    // data tries again.
    std::unordered_map<const eng::TextureData*, SDL_Texture*> uploaded;
    std::vector<SDL_Rect> clips;
    for (const eng::DrawCall& c : calls) {
        Op op;
        op.kind = c.kind;
        switch (c.kind) {
            case Kind::Texture: {
                // Inside the switch, continue goes on to the next draw call, so a skipped op never
                // reaches ops_.
                if (c.opacity == 0) continue;
                auto* data = dynamic_cast<eng::SdlTextureData*>(c.tex);
                if (!data || !data->surface()) continue;
                SDL_Texture*& t = uploaded[c.tex];
                if (!t) {
                    t = SDL_CreateTextureFromSurface(r_, data->surface());
                    if (!t) continue;
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                    textures_.push_back(t);
                }
                op.tex = t;
                op.toPixels = worldToPixels * c.toWorld;
                op.w = static_cast<float>(data->width());
                op.h = static_cast<float>(data->height());
                op.color = SDL_Color{c.color.r, c.color.g, c.color.b, c.opacity};
                break;
            }
            case Kind::Fill: {
                // Truncates: a fill alpha of 128 at opacity 128 gives 16384 / 255 = 64. A product
                // below 255 gives 0 and the fill is dropped.
                auto a = static_cast<uint8_t>(c.fill.a * c.opacity / 255);
                if (a == 0) continue;
                op.toPixels = worldToPixels * c.toWorld;
                op.w = c.size.width;
                op.h = c.size.height;
                op.color = SDL_Color{c.fill.r, c.fill.g, c.fill.b, a};
                break;
            }
            case Kind::PushClip: {
                SDL_Rect px = pixelRect(worldToPixels, c.clip);
                // The top of the stack is already cut to every clip around it, so one intersection
                // is enough at any depth.
                if (!clips.empty()) px = intersect(px, clips.back());
                clips.push_back(px);
                op.clip = px;
                op.clipOn = true;
                break;
            }
            case Kind::PopClip:
                if (!clips.empty()) clips.pop_back();
                // The op carries the clip to go back to, or none, which spares frame() a stack of
                // its own.
                op.clipOn = !clips.empty();
                if (op.clipOn) op.clip = clips.back();
                break;
        }
        // Only the stored op gets the stand-off rectangle outside the target. The stack keeps the
        // zero-size one, so clips nested in it still come out empty.
        if ((op.kind == Kind::PushClip || op.kind == Kind::PopClip) && op.clipOn &&
            (op.clip.w == 0 || op.clip.h == 0))
            op.clip = SDL_Rect{-2, -2, 1, 1};  // an empty clip draws nothing
        ops_.push_back(op);
    }
}

PlainSdlLoop::~PlainSdlLoop() {
    // Textures go before their renderer: SDL_DestroyRenderer frees the textures it still owns, and
    // destroying them after that would touch freed memory.
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (r_) SDL_DestroyRenderer(r_);
}

// Takes one of three routes by the matrix: an upright rectangle through the copy and fill calls, a
// quarter turn as two separate triangles, any other transform as one indexed quad.
void PlainSdlLoop::quad(const Op& op) {
    const eng::Affine& m = op.toPixels;
    const eng::Vec2 p[4] = {m.apply({0, 0}), m.apply({op.w, 0}), m.apply({op.w, op.h}),
                            m.apply({0, op.h})};
    const eng::Rect box = m.applyRect(eng::Rect(0, 0, op.w, op.h));
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(),
                maxY = box.getMaxY();
    // A box that only touches the target's edge covers no pixel and is skipped too.
    if (maxX <= 0 || maxY <= 0 || minX >= outW_ || minY >= outH_) return;
    if (maxX - minX <= 0 || maxY - minY <= 0) return;
    const SDL_Color c = op.color;
    // The tolerance grows with the matrix's scale: with a = d = 2 it is about 4e-4, so a b of 1e-4
    // left by rounding still counts as unrotated.
    const float eps = 1e-4f * (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d));
    if (std::fabs(m.b) <= eps && std::fabs(m.c) <= eps) {
        SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        if (!op.tex) {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        // Colour and alpha modulation stay on the texture, which other ops may share, so they are
        // set before each draw.
        SDL_SetTextureColorMod(op.tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(op.tex, c.a);
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        // Pixel y runs down and local y runs up, so an upright picture has a negative d. A
        // positive d means it is mirrored top to bottom.
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, op.tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(r_, op.tex, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // In the order of p: local y 0 is the picture's bottom edge, hence v = 1 there.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{p[i].x, p[i].y}, c, uv[i]};
    if (op.tex) {
        // The colour travels in the vertices on this route, so the modulation an earlier upright
        // draw may have left is put back to neutral.
        SDL_SetTextureColorMod(op.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(op.tex, 255);
    } else {
        // Geometry without a texture blends by the renderer's draw mode, which frame() leaves at
        // NONE after the clear.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    if (std::fabs(m.a) <= eps && std::fabs(m.d) <= eps) {
        // A quarter turn: keep it two triangles, as the engine does, so
        // both draw the same pixels.
        const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
        SDL_RenderGeometry(r_, op.tex, v, 4, first, 3);
        SDL_RenderGeometry(r_, op.tex, v, 4, second, 3);
        return;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, op.tex, v, 4, idx, 6);
}

void PlainSdlLoop::frame() {
    if (!r_) return;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Kind::Texture:
            case Kind::Fill:
                quad(op);
                break;
            case Kind::PushClip:
            case Kind::PopClip:
                SDL_RenderSetClipRect(r_, op.clipOn ? &op.clip : nullptr);
                break;
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
    // Present also flushes queued commands; after it the target surface holds the finished frame
    // and can be compared.
    SDL_RenderPresent(r_);
}

eng::Affine viewToPixels(int w, int h) {
    const eng::View* v = eng::Director::getInstance()->getView();
    // With no usable view, only y is flipped: at h = 1920 a point at y = 100 lands on row 1820.
    // This also keeps the divisions below away from zero.
    if (!v || v->getFrameSize().width <= 0 || v->getFrameSize().height <= 0)
        return {1, 0, 0, -1, 0, static_cast<float>(h)};
    // An affine map is fixed by where it sends the origin and the two unit vectors. Subtracting o
    // leaves the axes without the translation, which goes in separately as the last two values.
    eng::Vec2 o = v->worldToScreen({0, 0});
    eng::Vec2 ex = v->worldToScreen({1, 0}) - o;
    eng::Vec2 ey = v->worldToScreen({0, 1}) - o;
    // Scales from the view's frame to the target: a frame 540 wide drawn at w = 1080 gives sx = 2.
    float sx = static_cast<float>(w) / v->getFrameSize().width;
    float sy = static_cast<float>(h) / v->getFrameSize().height;
    return {ex.x * sx, ex.y * sy, ey.x * sx, ey.y * sy, o.x * sx, o.y * sy};
}

}  // namespace bench
