#include "eng/Layer.h"

#include "eng/Platform.h"
#include "graph/GraphServices.h"

namespace eng {

Layer::Layer() = default;

Layer* Layer::create() {
    return make<Layer>();
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(detail::graphServices().winSize());
    return true;
}

ColorLayer::ColorLayer() = default;

ColorLayer* ColorLayer::create(const Color4& color) {
    Size s = detail::graphServices().winSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4& color, float width, float height) {
    return make<ColorLayer>(
        [&](ColorLayer& obj) { return obj.initWithColor(color, width, height); });
}

bool ColorLayer::initWithColor(const Color4& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3{color.r, color.g, color.b});
    alpha_ = color.a;
    return true;
}

void ColorLayer::draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) {
    const Color3& c = getColor();
    r.fillRect(toWorld, getContentSize(), Color4{c.r, c.g, c.b, alpha_}, displayedOpacity);
}

}  // namespace eng
