#include "sdl/Repaint.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// What SDL's integer placement of a float rectangle and linear filtering
// can reach beyond the rectangle's exact bounds, in pixels.
constexpr int kPad = 2;

bool sameMap(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

SDL_Rect pixelBounds(const Rect& px, int outW, int outH) {
    const int x0 = std::max(0, static_cast<int>(std::floor(px.getMinX())) - kPad);
    const int y0 = std::max(0, static_cast<int>(std::floor(px.getMinY())) - kPad);
    const int x1 = std::min(outW, static_cast<int>(std::ceil(px.getMaxX())) + kPad);
    const int y1 = std::min(outH, static_cast<int>(std::ceil(px.getMaxY())) + kPad);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Repaint::prepare(std::uint64_t frame, std::uint64_t since, const std::vector<Rect>& damage) {
    pendingFrame_ = frame;
    pendingSince_ = since;
    pendingDamage_.assign(damage.begin(), damage.end());
}

void Repaint::begin(int outW, int outH, const Affine& worldToPixels, bool kept) {
    outW_ = outW;
    outH_ = outH;
    map_ = worldToPixels;
    clips_.clear();
    clipApplied_ = false;
    appliedClip_ = SDL_Rect{0, 0, 0, 0};
    SDL_RenderSetClipRect(r_, nullptr);

    damagePx_.clear();
    partial_ = kept && pendingFrame_ != 0 && pendingSince_ != 0 && pendingSince_ == shown_ &&
               !pendingDamage_.empty() && outW_ == lastW_ && outH_ == lastH_ &&
               sameMap(map_, lastMap_);
    if (partial_) {
        for (const Rect& w : pendingDamage_) {
            SDL_Rect px = pixelBounds(map_.applyRect(w), outW_, outH_);
            if (px.w > 0 && px.h > 0) damagePx_.push_back(px);
        }
    }
    clearPending_ = true;
}

void Repaint::finish() {
    clearPending(nullptr);
    setClip(nullptr);
    clips_.clear();
}

void Repaint::presented() {
    shown_ = pendingFrame_;  // 0 for a frame drawn outside the director's present
    pendingFrame_ = pendingSince_ = 0;
    pendingDamage_.clear();
    lastW_ = outW_;
    lastH_ = outH_;
    lastMap_ = map_;
}

void Repaint::pushClip(SDL_Rect px) {
    if (!clips_.empty()) {
        const SDL_Rect& o = clips_.back();
        const int x0 = std::max(px.x, o.x), y0 = std::max(px.y, o.y);
        const int x1 = std::min(px.x + px.w, o.x + o.w), y1 = std::min(px.y + px.h, o.y + o.h);
        px = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(px);
}

void Repaint::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Repaint::clearPending(const SDL_Rect* covering) {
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

void Repaint::setClip(const SDL_Rect* r) {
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

bool Repaint::clipFor(std::size_t i, SDL_Rect& out) const {
    if (!partial_) {
        if (clips_.empty()) return false;
        out = clips_.back();
        return true;
    }
    out = damagePx_[i];
    if (clips_.empty()) return true;
    return intersect(out, clips_.back(), out);
}

}  // namespace eng
