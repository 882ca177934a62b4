#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "sdl/SdlGraphics.h"

namespace eng {

SdlRenderer::SdlRenderer(SDL_Renderer* r) : r_(r) {}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* target) {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) return nullptr;
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    return out;
}

SdlRenderer::~SdlRenderer() {
    forgetTextures();
    if (ownsRenderer_) SDL_DestroyRenderer(r_);
}

void SdlRenderer::forgetTextures() {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.tex);
    cache_.clear();
}

void SdlRenderer::purgeDeadTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.token.expired()) {
            SDL_DestroyTexture(it->second.tex);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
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
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
}

SDL_Texture* SdlRenderer::textureFor(TextureData& data) {
    auto* sdata = dynamic_cast<SdlTextureData*>(&data);
    if (!sdata || !sdata->surface() || sdata->width() <= 0 || sdata->height() <= 0) return nullptr;
    auto it = cache_.find(&data);
    if (it != cache_.end()) {
        if (!it->second.token.expired()) return it->second.tex;
        // Same address, new data: the old upload is stale.
        SDL_DestroyTexture(it->second.tex);
        cache_.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, sdata->surface());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    cache_.emplace(&data, Cached{sdata->token(), tex});
    ++uploads_;
    return tex;
}

void SdlRenderer::quad(SDL_Texture* tex, const Affine& m, float w, float h, SDL_Color c) {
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
        SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        if (!tex) {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
        if (m.d > 0) flip |= SDL_FLIP_VERTICAL;  // y up in node space maps to y down
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r_, tex, nullptr, &dst);
        else
            SDL_RenderCopyExF(r_, tex, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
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
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    if (std::fabs(m.a) <= eps && std::fabs(m.d) <= eps) {
        // A quarter turn gives a screen-aligned rectangle, which SDL's
        // software path turns into a plain copy that ignores the rotated
        // texture coordinates. One triangle per call keeps it a triangle.
        const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
        SDL_RenderGeometry(r_, tex, v, 4, first, 3);
        SDL_RenderGeometry(r_, tex, v, 4, second, 3);
        return;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

void SdlRenderer::drawTexture(TextureData& data, const Affine& toWorld, Color3 color,
                              uint8_t opacity) {
    if (opacity == 0) return;
    SDL_Texture* tex = textureFor(data);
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
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    SDL_Rect c = clips_.back();
    if (c.w == 0 || c.h == 0) c = SDL_Rect{-2, -2, 1, 1};  // an empty clip draws nothing
    SDL_RenderSetClipRect(r_, &c);
}

void SdlRenderer::endFrame() {
    if (depth_ == 0 || --depth_ > 0) return;
    SDL_RenderSetClipRect(r_, nullptr);
    clips_.clear();
    SDL_RenderPresent(r_);
}

}  // namespace eng
