/*
 * Turns the renderer calls of one frame into a flat list, in call order, and works out the affine
 * map that carries world positions to output pixels.
 */
#include "DrawList.h"

#include "eng/Director.h"

namespace bench {

void RecordingRenderer::drawTexture(eng::TextureData& tex, const eng::Affine& toWorld,
                                    eng::Color3 color, uint8_t opacity) {
    DrawCall c;
    c.kind = DrawCall::Kind::Texture;
    // Only the address is kept, so the texture has to outlive any replay of the list.
    c.tex = &tex;
    c.toWorld = toWorld;
    c.color = color;
    c.opacity = opacity;
    calls.push_back(c);
}

void RecordingRenderer::fillRect(const eng::Affine& toWorld, eng::Size size, eng::Color4 color,
                                 uint8_t opacity) {
    DrawCall c;
    c.kind = DrawCall::Kind::Fill;
    c.toWorld = toWorld;
    c.size = size;
    c.fill = color;
    c.opacity = opacity;
    calls.push_back(c);
}

void RecordingRenderer::pushClip(const eng::Rect& world) {
    DrawCall c;
    c.kind = DrawCall::Kind::PushClip;
    c.clip = world;
    calls.push_back(c);
}

void RecordingRenderer::popClip() {
    DrawCall c;
    c.kind = DrawCall::Kind::PopClip;
    calls.push_back(c);
}

eng::Affine viewToPixels(int w, int h) {
    const eng::View* v = eng::Director::getInstance()->getView();
    // Without a usable frame size the map just flips y: for h = 1920, world y 0 lands on pixel row
    // 1920 and world y 1920 on row 0.
    if (!v || v->getFrameSize().width <= 0 || v->getFrameSize().height <= 0)
        return {1, 0, 0, -1, 0, static_cast<float>(h)};
    eng::Vec2 o = v->worldToScreen({0, 0});
    eng::Vec2 ex = v->worldToScreen({1, 0}) - o;
    eng::Vec2 ey = v->worldToScreen({0, 1}) - o;
    float sx = static_cast<float>(w) / v->getFrameSize().width;
    float sy = static_cast<float>(h) / v->getFrameSize().height;
    return {ex.x * sx, ex.y * sy, ey.x * sx, ey.y * sy, o.x * sx, o.y * sy};
}

}  // namespace bench
