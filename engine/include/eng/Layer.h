// Layers: full-screen containers, plain or filled with one colour.
#pragma once

#include "eng/Node.h"

namespace eng {

// A full-screen node whose position is its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    std::string_view kind() const override { return "Layer"; }

protected:
    friend class Maker;
    Layer();
    bool init() override;
};

// A layer filled with one colour (RGBA; alpha multiplies with opacity).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4& color);  // design-size
    static ColorLayer* create(const Color4& color, float width, float height);
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "ColorLayer"; }

protected:
    friend class Maker;
    ColorLayer();
    bool initWithColor(const Color4& color, float width, float height);

private:
    uint8_t alpha_ = 255;
};

}  // namespace eng
