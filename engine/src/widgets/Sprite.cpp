#include "eng/Sprite.h"

#include "eng/Platform.h"
#include "eng/Texture.h"
#include "graph/Core.h"
#include "graph/GraphServices.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& imagePath) {
    return make<Sprite>([&](Sprite& obj) { return obj.initWithFile(imagePath); });
}

bool Sprite::initWithFile(const std::string& imagePath) {
    setTexture(imagePath);
    return true;
}

void Sprite::setTexture(const std::string& imagePath) {
    texture_ = detail::graphServices().textures.addImage(imagePath);
    path_ = imagePath;
    detail::drawChanged();
    setContentSize(texture_ ? texture_->getContentSize() : Size());
}

void Sprite::draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) {
    if (texture_ && texture_->getData())
        r.drawTexture(*texture_->getData(), toWorld, getColor(), displayedOpacity);
}

}  // namespace eng
