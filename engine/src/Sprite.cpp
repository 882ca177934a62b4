#include "eng/Sprite.h"

#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Texture.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create(const std::string& imagePath) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(imagePath)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& imagePath) {
    setTexture(imagePath);
    return true;
}

void Sprite::setTexture(const std::string& imagePath) {
    Texture* t = Director::getInstance()->getTextureCache()->addImage(imagePath);
    if (t) t->retain();
    if (texture_) texture_->release();
    texture_ = t;
    path_ = imagePath;
    setContentSize(t ? t->getContentSize() : Size());
}

void Sprite::draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) {
    // A texture made without a platform has no pixel data, so its sprite draws nothing.
    if (texture_ && texture_->getData())
        r.drawTexture(*texture_->getData(), toWorld, getColor(), displayedOpacity);
}

}  // namespace eng
