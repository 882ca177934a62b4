#include "eng/Button.h"

#include "eng/Platform.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "graph/Core.h"
#include "graph/GraphServices.h"

namespace eng {

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Button::~Button() = default;

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return make<Button>(
        [&](Button& obj) { return obj.initWithImages(normalImage, pressedImage, disabledImage); });
}

bool Button::initWithImages(const std::string& normal, const std::string& pressed,
                            const std::string& disabled) {
    normalPath_ = normal;
    auto load = [](const std::string& path) -> RefPtr<Sprite> {
        return path.empty() ? nullptr : Sprite::create(path);
    };
    normal_ = load(normal);
    pressed_ = load(pressed);
    disabled_ = load(disabled);
    if (normal_) setContentSize(normal_->getContentSize());
    return true;
}

void Button::setEnabled(bool e) {
    if (detail::assign(enabled_, e)) detail::drawChanged();
}

void Button::setHighlighted(bool h) {
    if (detail::assign(highlighted_, h)) detail::drawChanged();
}

void Button::deliver(TouchPhase phase) {
    if (!listener_) return;
    RefPtr<Button> keep(this);
    Listener l = listener_;  // the listener may replace itself
    l(this, phase);
}

void Button::onEnter() {
    Node::onEnter();
    EventDispatcher* events = &detail::graphServices().events;
    if (events->hasListener(listenerId_)) return;
    TouchHandlers h;
    h.swallow = true;
    h.began = [this](Touch& t) {
        if (!enabled_ || touchId_ != -1) return false;
        if (!Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(t.location)))
            return false;
        touchId_ = t.id;
        setHighlighted(true);
        deliver(TouchPhase::Began);
        return true;
    };
    h.moved = [this](Touch& t) {
        if (t.id != touchId_) return;
        setHighlighted(
            Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(t.location)));
        deliver(TouchPhase::Moved);
    };
    // Cancelled too when a container (a scroll view) takes the touch over.
    auto finish = [this](Touch& t, bool cancelled) {
        if (t.id != touchId_) return;
        touchId_ = -1;
        setHighlighted(false);
        deliver(cancelled ? TouchPhase::Canceled : TouchPhase::Ended);
    };
    // A finger that slid off before it let go changed its mind, as on any
    // button.
    h.ended = [this, finish](Touch& t) {
        finish(t, !Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(t.location)));
    };
    h.cancelled = [finish](Touch& t) { finish(t, true); };
    listenerId_ = events->addTouchListener(this, std::move(h));
}

void Button::draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) {
    Sprite* s = normal_;
    if (!enabled_ && disabled_)
        s = disabled_;
    else if (highlighted_ && pressed_)
        s = pressed_;
    if (!s || !s->getTexture() || !s->getTexture()->getData()) return;
    // Images of another size than the normal one are centred on it; pressed,
    // the image is drawn smaller around the centre and darker.
    const bool down = enabled_ && highlighted_;
    const float k = down ? pressed::Scale : 1.f;
    Size own = getContentSize(), img = s->getContentSize();
    Affine shift;
    shift.a = shift.d = k;
    shift.tx = (own.width - img.width * k) * 0.5f;
    shift.ty = (own.height - img.height * k) * 0.5f;
    Color3 c = getColor();
    if (down) {
        c.r = uint8_t(c.r * pressed::Tint.r / 255);
        c.g = uint8_t(c.g * pressed::Tint.g / 255);
        c.b = uint8_t(c.b * pressed::Tint.b / 255);
    }
    r.drawTexture(*s->getTexture()->getData(), toWorld * shift, c, displayedOpacity);
}

}  // namespace eng
