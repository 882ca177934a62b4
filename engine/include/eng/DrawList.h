// A frame as the list of draw calls its scene makes, and what changed
// between two such frames: how the director knows that nothing visible
// changed (it then neither draws nor presents), and where it did.
#pragma once

#include <cstdint>
#include <vector>

#include "eng/Platform.h"
#include "eng/Types.h"

namespace eng {

struct DrawCall {
    enum class Kind : std::uint8_t { Texture, Fill, PushClip, PopClip };
    Kind kind = Kind::Texture;
    std::uint8_t opacity = 255;  // Texture, Fill
    Color3 color;                // Texture
    Color4 fill{0, 0, 0, 0};     // Fill
    TextureData* tex = nullptr;  // Texture; alive while the frame's scene holds it
    std::uint64_t serial = 0;    // Texture: tex->serial(), compared instead of the pointer
    Affine toWorld;              // Texture, Fill
    Size size;                   // Texture: its pixels; Fill: the rectangle
    Rect clip;                   // PushClip: the world rectangle as given
    Rect bounds;                 // where it can paint, in world units, inside the clips around it
    // Draws the same pixels as `o` would (the texture compared by serial).
    bool sameAs(const DrawCall& o) const;
};

// Records what it is asked to draw; draws nothing.
class DrawList : public Renderer {
public:
    void beginFrame() override;
    void drawTexture(TextureData& tex, const Affine& toWorld, Color3 color,
                     uint8_t opacity) override;
    void fillRect(const Affine& toWorld, Size size, Color4 color, uint8_t opacity) override;
    void pushClip(const Rect& world) override;
    void popClip() override;
    void endFrame() override {}

    const std::vector<DrawCall>& calls() const { return calls_; }
    // Issues the recorded calls to `r`, in order (no beginFrame / endFrame).
    // The textures must still be alive: replay a frame right after recording it.
    void replay(Renderer& r) const;
    // Same calls in the same order: the same picture.
    bool sameAs(const DrawList& o) const;
    // The world rectangles where this frame can differ from `before`,
    // merged into at most kMaxDamage (touching ones are joined). Reads
    // only what `before` recorded, so its textures may be gone.
    static constexpr std::size_t kMaxDamage = 8;
    void damageSince(const DrawList& before, std::vector<Rect>& out) const;

private:
    std::vector<DrawCall> calls_;
    std::vector<Rect> clips_;  // the clip stack while recording, intersected
};

// Adds `r` to a set of at most `max` rectangles: joined with every one it
// touches, or, when the set is full, with the one it grows least.
void addDamage(std::vector<Rect>& rects, const Rect& r, std::size_t max);

}  // namespace eng
