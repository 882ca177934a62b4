#include "eng/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "graph/GraphServices.h"

namespace eng {

namespace detail {
std::uint64_t graphEpoch = 1;
std::uint64_t drawRevision = 1;
}  // namespace detail

namespace {
std::size_t gLiveNodes = 0;
std::uint64_t gArrival = 0;
}  // namespace

std::size_t Node::liveCount() {
    return gLiveNodes;
}

Node::Node() {
    ++gLiveNodes;
}

Node::~Node() {
    // A freed subtree was already cleaned up (or never ran); its children
    // are only let go here, without running user code.
    for (const RefPtr<Node>& c : children_) c->parent_ = nullptr;
    children_.clear();
    if (internal_) {
        CoreScheduler& scheduler = CoreScheduler::get();
        scheduler.unscheduleAll(this);
        scheduler.removeAllActions(this);
        scheduler.forget(this);
        if (internal_->listeners > 0) detail::graphServices().events.removeListenersFor(this);
    }
    --gLiveNodes;
}

Node* Node::create() {
    return make<Node>();
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    if (child->parent_ || child == this) {
        log("addChild: node already has a parent; ignored");
        return;
    }
    child->parent_ = this;
    child->localZ_ = localZOrder;
    child->tag_ = tag;
    child->arrival_ = ++gArrival;
    child->transformDirty_ = true;
    children_.push_back(child);
    childrenDirty_ = true;
    detail::graphChanged();
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit / cleanup may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
    }
    detail::graphChanged();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) removeChild(children_.back(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->setLocalZOrder(localZOrder);
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // A re-ordered node goes after its equals, as if it had just arrived.
    arrival_ = ++gArrival;
    if (parent_) parent_->childrenDirty_ = true;
    detail::graphChanged();
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

// --- transform and look -----------------------------------------------------

void Node::transformChanged() {
    transformDirty_ = true;
    detail::drawChanged();
}

void Node::setPosition(const Vec2& p) {
    if (detail::assign(position_, p)) transformChanged();
}

void Node::setAnchorPoint(const Vec2& a) {
    if (detail::assign(anchor_, a)) transformChanged();
}

void Node::setContentSize(const Size& s) {
    if (detail::assign(contentSize_, s)) transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (detail::assign(ignoreAnchor_, ignore)) transformChanged();
}

void Node::setScale(float s) {
    if (s == scaleX_ && s == scaleY_) return;
    scaleX_ = scaleY_ = s;
    transformChanged();
}
void Node::setScaleX(float s) {
    if (detail::assign(scaleX_, s)) transformChanged();
}
void Node::setScaleY(float s) {
    if (detail::assign(scaleY_, s)) transformChanged();
}
void Node::setRotation(float degreesClockwise) {
    if (detail::assign(rotation_, degreesClockwise)) transformChanged();
}

void Node::setOpacity(uint8_t o) {
    if (detail::assign(opacity_, o)) detail::drawChanged();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* p = parent_; p && o > 0; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

void Node::setColor(const Color3& c) {
    if (detail::assign(color_, c)) detail::drawChanged();
}

void Node::setVisible(bool v) {
    if (detail::assign(visible_, v)) detail::graphChanged();
}

void Node::setClipsChildren(bool clips) {
    if (detail::assign(clipsChildren_, clips)) detail::graphChanged();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

const Affine& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return toParent_;
    transformDirty_ = false;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) {
        const float rad = rotation_ * std::numbers::pi_v<float> / 180.f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    // Clockwise with y up: (x, y) -> (x c + y s, -x s + y c), after scaling.
    Affine m;
    m.a = c * scaleX_;
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    // The anchor (in points) lands on the position; with the anchor ignored
    // the unrotated lower-left corner does.
    float px = position_.x, py = position_.y;
    if (ignoreAnchor_) {
        px += ax * scaleX_;
        py += ay * scaleY_;
    }
    m.tx = px - (m.a * ax + m.c * ay);
    m.ty = py - (m.b * ax + m.d * ay);
    toParent_ = m;
    return toParent_;
}

Affine Node::getNodeToWorldTransform() const {
    // World is the scene's space: the scene's own transform is left out.
    if (dynamic_cast<const Scene*>(this)) return Affine::identity();
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p && !dynamic_cast<const Scene*>(p); p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(Vec2(), contentSize_));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// --- actions and schedules ---------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    CoreScheduler::get().addAction(this, action);
    action->startWithTarget(this);
    return action;
}

void Node::stopAllActions() {
    CoreScheduler::get().removeAllActions(this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return CoreScheduler::get().actionsOf(this);
}

void Node::scheduleOnce(ScheduleFn fn, float delay, const std::string& key) {
    CoreScheduler::get().addSchedule(this, key, std::move(fn), delay, true);
}

void Node::schedule(ScheduleFn fn, float interval, const std::string& key) {
    CoreScheduler::get().addSchedule(this, key, std::move(fn), interval, false);
}

void Node::unschedule(const std::string& key) {
    CoreScheduler::get().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    CoreScheduler::get().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return CoreScheduler::get().isScheduled(this, key);
}

// --- life cycle ---------------------------------------------------------------

namespace {
// Children may be added or removed by the callbacks; walk a copy that
// holds them.
template <class F>
void forEachChildSafely(const std::vector<RefPtr<Node>>& children, F&& f) {
    if (children.empty()) return;
    const std::vector<RefPtr<Node>> copy(children);
    for (Node* c : copy) f(c);
}
}  // namespace

void Node::onEnter() {
    running_ = true;
    detail::graphChanged();
    sortChildrenIfNeeded();
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onExit() {
    running_ = false;
    detail::graphChanged();
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (internal_ && internal_->listeners > 0)
        detail::graphServices().events.removeListenersFor(this);
    forEachChildSafely(children_, [this](Node* c) {
        if (c->parent_ == this) c->cleanup();
    });
}

// --- drawing -----------------------------------------------------------------

void Node::draw(Renderer&, const Affine&, uint8_t) {}

void Node::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    const Affine toWorld = parentToWorld * getNodeToParentTransform();
    const uint8_t opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    sortChildrenIfNeeded();
    if (clipsChildren_) r.pushClip(toWorld.applyRect(Rect(Vec2(), contentSize_)));
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i)
        children_[i]->visit(r, toWorld, opacity);
    draw(r, toWorld, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(r, toWorld, opacity);
    if (clipsChildren_) r.popClip();
}

}  // namespace eng
