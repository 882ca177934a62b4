#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "sdl/Blend.h"
#include "sdl/Repaint.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SoftBlit.h"
#include "sdl/Triangle.h"

namespace eng {

SdlRenderer::SdlRenderer(SDL_Renderer* r) : r_(r), textures_(r), repaint_(r) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* target) {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) return nullptr;
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    out->software_ = true;
    if (target->format->format == SDL_PIXELFORMAT_RGBA32) out->blitter_.setTarget(target);
    return out;
}

SdlRenderer::~SdlRenderer() {
    forgetTextures();
    if (ownsRenderer_) SDL_DestroyRenderer(r_);
}

void SdlRenderer::forgetTextures() {
    textures_.clear();
    repaint_.forget();  // the target's pixels may have gone with them
}

void SdlRenderer::setTarget(SDL_Surface* target) {
    if (!ownsRenderer_) return;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) return;
    forgetTextures();  // uploads belong to the old renderer
    SDL_DestroyRenderer(r_);
    r_ = r;
    repaint_.setRenderer(r);
    textures_.setRenderer(r);
    blitter_.setTarget(target->format->format == SDL_PIXELFORMAT_RGBA32 ? target : nullptr);
    framesDrawn_ = 0;
}

void SdlRenderer::prepareFrame(std::uint64_t frame, std::uint64_t since,
                               const std::vector<Rect>& damage) {
    repaint_.prepare(frame, since, damage);
}

void SdlRenderer::beginFrame() {
    if (depth_++ > 0) return;
    textures_.purgeDead();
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
    repaint_.begin(outW_, outH_, worldToPixels_, software_ && framesDrawn_ > 0);
}

// An axis-aligned image at (x, y), w x h pixels as SDL places it.
void SdlRenderer::copy(DrawnTextures::Cached& tex, float x, float y, int w, int h, int flip,
                       SDL_Color c) {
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
        if (inside && repaint_.clip() &&
            intersect(*repaint_.clip(), SDL_Rect{0, 0, outW_, outH_}, clip) && !covers(clip, px)) {
            // Cut by the clip, SDL scales only the part that shows.
            SDL_Rect part, to;
            if (!scaledPart(srcW, srcH, px, clip, part, to)) return;
            if (DrawnTextures::Scaled* s =
                    textures_.scaled(tex, part, to.w, to.h, SDL_Rect{0, 0, to.w, to.h},
                                     framesDrawn_, outW_, outH_, blitter_)) {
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
            if (!inside && srcW >= 2 && srcH >= 2 && blitter_.stretchRounding() > 0 &&
                intersect(px, SDL_Rect{0, 0, outW_, outH_}, on))
                window = SDL_Rect{on.x - px.x, on.y - px.y, on.w, on.h};
            if (DrawnTextures::Scaled* s =
                    textures_.scaled(tex, SDL_Rect{0, 0, srcW, srcH}, w, h, window, framesDrawn_,
                                     outW_, outH_, blitter_)) {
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
        if (blitter_.target() && flip == SDL_FLIP_NONE && w == srcW && h == srcH) {
            direct = tex.source;
            runs = &tex.runs;
        } else if (!(t = textures_.upload(tex))) {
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
    repaint_.clearPending(opaque ? &px : nullptr);
    repaint_.each(px, [&](const SDL_Rect* clip) {
        if (direct) {
            SDL_RenderFlush(r_);  // what is queued lands first
            blitter_.blit(direct, runs, px, clip);
        } else if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(r_, t, nullptr, &dst);
        } else {
            SDL_RenderCopyExF(r_, t, nullptr, &dst, 0.0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
    });
}

// A translucent fill blended straight into the surface, as SDL's software
// fill blends it (the colour premultiplied, the rest scaled by 255 - a,
// each divided down): the same pixels, without its per-pixel format
// lookups. False when there is no surface of ours to blend into.
bool SdlRenderer::blendFill(const SDL_Rect& px, SDL_Color c) {
    SDL_Surface* target = blitter_.target();
    if (!target) return false;
    SDL_Rect r;
    if (!intersect(px, SDL_Rect{0, 0, target->w, target->h}, r)) return true;
    if (repaint_.appliedClip() && !intersect(r, *repaint_.appliedClip(), r)) return true;
    SDL_RenderFlush(r_);  // what is queued lands first
    blitter_.fill(r, c);
    return true;
}

void SdlRenderer::quad(DrawnTextures::Cached* tex, const Affine& m, float w, float h, SDL_Color c) {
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
            repaint_.clearPending(nullptr);
            repaint_.each(px, [&](const SDL_Rect*) {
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
        SDL_Texture* t = textures_.upload(*tex);
        if (!t) return;
        const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        SDL_SetTextureBlendMode(t,
                                tex->opaque && c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255
                                    ? SDL_BLENDMODE_NONE
                                    : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        repaint_.clearPending(nullptr);
        const SDL_Rect px = pixelBounds(box, outW_, outH_);
        repaint_.each(px, [&](const SDL_Rect*) {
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
    SDL_Surface* target = blitter_.target();
    if (tex && target && near && tex->source->format->format == SDL_PIXELFORMAT_RGBA32) {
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
        repaint_.clearPending(nullptr);
        const SDL_Rect px = pixelBounds(box, outW_, outH_);
        repaint_.each(px, [&](const SDL_Rect* clip) {
            SDL_RenderFlush(r_);  // what is queued lands first
            const SDL_Rect all{0, 0, target->w, target->h};
            const SDL_Rect& in = clip ? *clip : all;
            blendTriangle(tex->source, s[0], s[1], s[2], target, in, d[0], d[1], d[2], c);
            blendTriangle(tex->source, s[0], s[2], s[3], target, in, d[0], d[2], d[3], c);
        });
        return;
    }
    SDL_Texture* t = tex ? textures_.upload(*tex) : nullptr;
    if (tex && !t) return;
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    repaint_.clearPending(nullptr);
    const SDL_Rect px = pixelBounds(box, outW_, outH_);
    const bool quarterTurn = std::fabs(m.a) <= eps && std::fabs(m.d) <= eps;
    repaint_.each(px, [&](const SDL_Rect*) {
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
    DrawnTextures::Cached* tex = textures_.find(data, blitter_.target() != nullptr);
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
    repaint_.pushClip(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlRenderer::popClip() {
    repaint_.popClip();
}

void SdlRenderer::endFrame() {
    if (depth_ == 0 || --depth_ > 0) return;
    repaint_.finish();
    if (presentHook_)
        presentHook_(repaint_.partial() ? &repaint_.repainted() : nullptr);
    else
        SDL_RenderPresent(r_);
    repaint_.presented();
    ++framesDrawn_;
}

}  // namespace eng
