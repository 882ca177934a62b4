#include "eng/Menu.h"

#include "eng/Input.h"
#include "eng/Sprite.h"
#include "graph/GraphServices.h"

namespace eng {

// --- Menu ------------------------------------------------------------------------

Menu::Menu() = default;

Menu::~Menu() = default;

Menu* Menu::create() {
    return make<Menu>();
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const Vec2 p = convertToNodeSpace(world);
    const auto& items = getChildren();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(p)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    selected_ = item;
    item->selected();
}

void Menu::clearSelection() {
    RefPtr<MenuItem> item = std::move(selected_);
    selected_ = nullptr;
    touchId_ = -1;
    if (item && item->isSelected()) item->unselected();
}

void Menu::onEnter() {
    Layer::onEnter();
    EventDispatcher* events = &detail::graphServices().events;
    if (events->hasListener(listener_)) return;
    TouchHandlers h;
    h.swallow = true;
    h.began = [this](Touch& t) {
        if (!enabled_ || selected_) return false;
        MenuItem* item = itemAt(t.location);
        if (!item) return false;
        touchId_ = t.id;
        select(item);
        return true;
    };
    h.moved = [this](Touch& t) {
        if (!selected_ || t.id != touchId_) return;
        // The pressed look follows the finger in and out of the item.
        bool inside = selected_->getBoundingBox().containsPoint(convertToNodeSpace(t.location));
        if (inside && !selected_->isSelected()) selected_->selected();
        if (!inside && selected_->isSelected()) selected_->unselected();
    };
    h.ended = [this](Touch& t) {
        if (!selected_ || t.id != touchId_) return;
        RefPtr<MenuItem> item = selected_;
        bool inside = item->getBoundingBox().containsPoint(convertToNodeSpace(t.location));
        clearSelection();
        if (inside && enabled_) item->activate();
    };
    h.cancelled = [this](Touch& t) {
        if (t.id == touchId_) clearSelection();
    };
    listener_ = events->addTouchListener(this, std::move(h));
}

// --- MenuItem ------------------------------------------------------------------------

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

MenuItem* MenuItem::create(Sprite* normal, Sprite* pressed, Callback cb) {
    return make<MenuItem>(
        [&](MenuItem& obj) { return obj.initWithSprites(normal, pressed, std::move(cb)); });
}

bool MenuItem::initWithSprites(Sprite* normal, Sprite* pressed, Callback cb) {
    normal_ = normal;
    pressed_ = pressed;
    cb_ = std::move(cb);
    if (normal_) {
        normal_->setAnchorPoint(Vec2(0, 0));
        normal_->setPosition(Vec2(0, 0));
        addChild(normal_);
        setContentSize(normal_->getContentSize());
    }
    if (pressed_) {
        pressed_->setAnchorPoint(Vec2(0, 0));
        pressed_->setPosition(Vec2(0, 0));
        pressed_->setVisible(false);
        addChild(pressed_);
    }
    return true;
}

namespace {

// The pressed look on the image shown, scaled around the item's centre; the
// item itself keeps its size, so the touch is judged against the same box.
void pressLook(Sprite* s, bool down, Size item) {
    if (!s) return;
    const float k = down ? pressed::Scale : 1.f;
    s->setScale(k);
    s->setPosition(Vec2(item.width * (1 - k) * 0.5f, item.height * (1 - k) * 0.5f));
    s->setColor(down ? pressed::Tint : colors::White);
}

}  // namespace

void MenuItem::selected() {
    selected_ = true;
    if (pressed_) {
        pressed_->setVisible(true);
        if (normal_) normal_->setVisible(false);
    }
    pressLook(pressed_ ? pressed_ : normal_, true, getContentSize());
}

void MenuItem::unselected() {
    selected_ = false;
    pressLook(pressed_ ? pressed_ : normal_, false, getContentSize());
    if (pressed_) {
        pressed_->setVisible(false);
        if (normal_) normal_->setVisible(true);
    }
}

void MenuItem::activate() {
    if (!cb_) return;
    RefPtr<MenuItem> keep(this);
    Callback cb = cb_;  // the callback may replace or drop ours
    cb(this);
}

}  // namespace eng
