// What a frame of the software renderer repaints, and under which clip.
// A target that still holds the frame the director counts its damage from,
// at the same size and fit, is repainted only in the rectangles that
// changed; any other frame is drawn whole. Each draw then runs once per
// repainted rectangle it meets, under that rectangle within the clip
// stack's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "eng/Types.h"
#include "sdl/SoftBlit.h"

namespace eng {

class Repaint {
public:
    // Sets clips on `r` (not owned).
    explicit Repaint(SDL_Renderer* r) : r_(r) {}
    void setRenderer(SDL_Renderer* r) { r_ = r; }

    // The director's frame about to be drawn, the frame its damage is
    // counted from, and the world rectangles that changed since.
    void prepare(std::uint64_t frame, std::uint64_t since, const std::vector<Rect>& damage);
    // A frame of outW x outH pixels drawn with `worldToPixels`; `kept`:
    // the target still holds the last frame's pixels.
    void begin(int outW, int outH, const Affine& worldToPixels, bool kept);
    // The frame is drawn: the clear it still owes is made, the clips go.
    void finish();
    // The frame is shown: the target holds it from now on.
    void presented();
    // The target's pixels can no longer be trusted.
    void forget() { shown_ = 0; }
    std::uint64_t shown() const { return shown_; }

    // Whether this frame repaints only repainted() (pixel rectangles).
    bool partial() const { return partial_; }
    const std::vector<SDL_Rect>& repainted() const { return damagePx_; }

    // Nested clips intersect.
    void pushClip(SDL_Rect px);
    void popClip();
    // The clip stack's rectangle, or null.
    const SDL_Rect* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }
    // The rectangle set on the renderer now, or null.
    const SDL_Rect* appliedClip() const { return clipApplied_ ? &appliedClip_ : nullptr; }

    // The frame's clear to black, made by the first draw: left out where
    // that draw, opaque, paints `covering` over all there is to repaint.
    void clearPending(const SDL_Rect* covering);

    // Runs draw(clip) once for each place a draw within `bounds` may paint:
    // under the clip stack's rectangle (or none) in a whole frame, under
    // each repainted rectangle it meets (within the clip stack's) in a
    // partial one. `clip` is the rectangle set, or null.
    template <class Draw>
    void each(const SDL_Rect& bounds, Draw&& draw) {
        if (!partial_) {
            if (clips_.empty()) {
                setClip(nullptr);
                draw(static_cast<const SDL_Rect*>(nullptr));
                return;
            }
            SDL_Rect c = clips_.back(), hit;
            if (c.w <= 0 || c.h <= 0 || !intersect(c, bounds, hit)) return;  // clipped away
            setClip(&c);
            draw(static_cast<const SDL_Rect*>(&c));
            return;
        }
        for (std::size_t i = 0; i < damagePx_.size(); ++i) {
            SDL_Rect c, hit;
            if (!clipFor(i, c) || !intersect(c, bounds, hit)) continue;
            setClip(&c);
            draw(static_cast<const SDL_Rect*>(&c));
        }
    }

private:
    // The clip to draw under: the clip stack's, within repainted rectangle i.
    bool clipFor(std::size_t i, SDL_Rect& out) const;
    void setClip(const SDL_Rect* r);

    SDL_Renderer* r_;
    int outW_ = 0, outH_ = 0;
    Affine map_;
    std::vector<SDL_Rect> clips_;
    std::uint64_t shown_ = 0;  // the director's frame the target shows
    std::uint64_t pendingFrame_ = 0, pendingSince_ = 0;
    std::vector<Rect> pendingDamage_;
    bool partial_ = false;            // this frame repaints only damagePx_
    std::vector<SDL_Rect> damagePx_;  // this frame's repainted rectangles
    bool clearPending_ = false;       // the background is cleared by the first draw
    Affine lastMap_;
    int lastW_ = -1, lastH_ = -1;
    SDL_Rect appliedClip_{0, 0, 0, 0};
    bool clipApplied_ = false;
};

// The pixels a rectangle of pixels (in floats) can touch once SDL has
// placed and filtered it, within outW x outH.
SDL_Rect pixelBounds(const Rect& px, int outW, int outH);

}  // namespace eng
