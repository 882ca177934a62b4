#include "eng/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "eng/Platform.h"
#include "graph/GraphServices.h"

namespace eng {

namespace {
constexpr float kScrollThreshold = 10.f;  // design units before a touch scrolls
constexpr float kMaxSpeed = 8000.f;       // units per second
constexpr float kStopSpeed = 10.f;
constexpr float kAnimSeconds = 0.3f;
constexpr float kWheelStep = 0.2f;  // of the view's size, per notch
}  // namespace

struct ScrollView::Scroll {
    Vec2 velocity;
    Vec2 moved;  // drag since the last frame
    bool animating = false;
    Vec2 animFrom, animTo;
    float animT = 0.f;
    ListenerId listener = 0;
    ListenerId wheel = 0;
};

ScrollView::ScrollView() : scroll_(std::make_unique<Scroll>()) {
    setClipsChildren(true);
}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize) {
    return make<ScrollView>([&](ScrollView& obj) { return obj.initWithViewSize(viewSize); });
}

bool ScrollView::initWithViewSize(const Size& s) {
    if (!Layer::init()) return false;
    setViewSize(s);
    container_ = Node::create();
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setContentSize(s);
    addChild(container_);
    return true;
}

void ScrollView::setViewSize(const Size& s) {
    viewSize_ = s;
    setContentSize(s);
}

void ScrollView::setInnerContainerSize(const Size& s) {
    container_->setContentSize(s);
    wake();
}

Size ScrollView::getInnerContainerSize() const {
    return container_->getContentSize();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    scroll_->velocity = Vec2();
    if (animated) {
        scroll_->animating = true;
        scroll_->animFrom = container_->getPosition();
        scroll_->animTo = offset;
        scroll_->animT = 0.f;
    } else {
        scroll_->animating = false;
        container_->setPosition(offset);
    }
    wake();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::axisMask() const {
    switch (direction_) {
        case Direction::Horizontal:
            return Vec2(1, 0);
        case Direction::Vertical:
            return Vec2(0, 1);
        default:
            return Vec2(1, 1);
    }
}

Vec2 ScrollView::minOffset() const {
    Size c = getInnerContainerSize();
    return Vec2(std::min(0.f, viewSize_.width - c.width),
                std::min(0.f, viewSize_.height - c.height));
}

void ScrollView::dragBy(Vec2 delta) {
    const Vec2 mask = axisMask();
    const Vec2 lo = minOffset();
    Vec2 pos = container_->getPosition();
    float* p[2] = {&pos.x, &pos.y};
    const float d[2] = {delta.x * mask.x, delta.y * mask.y};
    const float mins[2] = {lo.x, lo.y};
    for (int i = 0; i < 2; ++i) {
        float v = *p[i];
        bool outside = v > 0.f || v < mins[i];
        // Pulled past an end, the content follows the finger at half speed.
        v += (bounce_ && outside) ? d[i] * 0.5f : d[i];
        if (!bounce_) v = std::clamp(v, mins[i], 0.f);
        *p[i] = v;
    }
    scroll_->moved += pos - container_->getPosition();
    container_->setPosition(pos);
}

void ScrollView::beginTouch() {
    scroll_->velocity = Vec2();
    scroll_->moved = Vec2();
    scroll_->animating = false;
    wake();
}

void ScrollView::moveTouch(const Touch& t) {
    dragging_ = true;
    wake();
    dragBy(convertToNodeSpace(t.location) - convertToNodeSpace(t.previousLocation));
}

void ScrollView::endTouch() {
    dragging_ = false;
}

bool ScrollView::turnWheel(Vec2 world, Vec2 notches) {
    if (!Rect(Vec2(), viewSize_).containsPoint(convertToNodeSpace(world))) return false;
    if (dragging_) return true;
    // Notches in a row add up from where the last one was heading.
    Vec2 to = scroll_->animating ? scroll_->animTo : container_->getPosition();
    const Vec2 step = Vec2(viewSize_.width, viewSize_.height) * kWheelStep;
    switch (direction_) {
        case Direction::Horizontal:
            // The plain wheel too: turned towards the user, it shows what lies right.
            to.x += (notches.y - notches.x) * step.x;
            break;
        case Direction::Vertical:
            to.y -= notches.y * step.y;
            break;
        case Direction::Both:
            to.x -= notches.x * step.x;
            to.y -= notches.y * step.y;
            break;
    }
    const Vec2 lo = minOffset();
    to = Vec2(std::clamp(to.x, lo.x, 0.f), std::clamp(to.y, lo.y, 0.f));
    setContentOffset(to, true);
    return true;
}

void ScrollView::tick(float dt) {
    Scroll& s = *scroll_;
    if (dt <= 0.f) return;
    if (dragging_) {
        Vec2 v = s.moved / dt;
        s.velocity = s.velocity * 0.3f + v * 0.7f;
        float speed = s.velocity.length();
        if (speed > kMaxSpeed) s.velocity = s.velocity * (kMaxSpeed / speed);
        s.moved = Vec2();
        return;
    }
    s.moved = Vec2();
    if (s.animating) {
        s.animT += dt;
        float t = std::min(1.f, s.animT / kAnimSeconds);
        if (t >= 1.f) {
            s.animating = false;
            container_->setPosition(s.animTo);
        } else {
            float e = 1.f - (1.f - t) * (1.f - t);  // ease out
            container_->setPosition(s.animFrom + (s.animTo - s.animFrom) * e);
        }
        return;
    }
    const Vec2 lo = minOffset();
    Vec2 pos = container_->getPosition();
    if (s.velocity.x != 0.f || s.velocity.y != 0.f) {
        pos += s.velocity * dt;
        s.velocity = s.velocity * std::pow(0.05f, dt);  // friction
        if (s.velocity.length() < kStopSpeed) s.velocity = Vec2();
    }
    float* p[2] = {&pos.x, &pos.y};
    float* v[2] = {&s.velocity.x, &s.velocity.y};
    const float mins[2] = {lo.x, lo.y};
    for (int i = 0; i < 2; ++i) {
        float target = std::clamp(*p[i], mins[i], 0.f);
        if (target == *p[i]) continue;
        if (!bounce_) {
            *p[i] = target;
            *v[i] = 0.f;
            continue;
        }
        // Past an end: brake hard and spring back.
        *v[i] *= 0.5f;
        if (std::fabs(*v[i]) < kStopSpeed) *v[i] = 0.f;
        *p[i] += (target - *p[i]) * std::min(1.f, dt * 12.f);
        if (std::fabs(target - *p[i]) < 0.5f) *p[i] = target;
    }
    container_->setPosition(pos);
    // Come to rest: nothing to do until a touch, a wheel or a new offset
    // (a tick a frame would keep the loop from sleeping).
    if (s.velocity == Vec2() && pos == clamped(pos)) unschedule("eng.scroll");
}

Vec2 ScrollView::clamped(Vec2 pos) const {
    const Vec2 lo = minOffset();
    return Vec2(std::clamp(pos.x, lo.x, 0.f), std::clamp(pos.y, lo.y, 0.f));
}

void ScrollView::wake() {
    if (isRunning() && !isScheduled("eng.scroll"))
        schedule([this](float dt) { tick(dt); }, 0.f, "eng.scroll");
}

void ScrollView::onEnter() {
    Layer::onEnter();
    wake();
    EventDispatcher* events = &detail::graphServices().events;
    if (!events->hasListener(scroll_->wheel))
        scroll_->wheel = events->addWheelListener(
            this, [this](Vec2 world, Vec2 notches) { return turnWheel(world, notches); });
    if (events->hasListener(scroll_->listener)) return;
    TouchHandlers h;
    h.swallow = true;
    h.began = [this](Touch& t) {
        if (!Rect(Vec2(), viewSize_).containsPoint(convertToNodeSpace(t.location))) return false;
        beginTouch();
        return true;
    };
    h.moved = [this](Touch& t) {
        if (dragging_ || t.location.distance(t.startLocation) > kScrollThreshold) moveTouch(t);
    };
    h.ended = [this](Touch&) { endTouch(); };
    h.cancelled = [this](Touch&) { endTouch(); };
    // A touch a button inside took: it begins here too (began above stops
    // the content), and becomes a drag once the finger has moved far enough.
    h.takeOver = [](Touch& t) { return t.location.distance(t.startLocation) > kScrollThreshold; };
    scroll_->listener = events->addTouchListener(this, std::move(h));
}

}  // namespace eng
