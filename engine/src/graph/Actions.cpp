#include "eng/Actions.h"

#include <algorithm>
#include <cmath>

#include "eng/Node.h"

namespace eng {

namespace {
// Same shortfall the scheduler forgives: 8 x 0.025f ends a 0.2 s action.
constexpr float kTolerance = 1e-4f;

// Actions need no init step: made, then handed to the pool.
template <class T>
T* pooled(T* t) {
    t->autorelease();
    return t;
}
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

// --- FiniteTimeAction -------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    firstTick_ = true;
}

void FiniteTimeAction::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float t = 1.f;
    if (duration_ > 0.f && elapsed_ + kTolerance < duration_)
        t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
    update(t);
}

bool FiniteTimeAction::isDone() const {
    return !firstTick_ && elapsed_ + kTolerance >= duration_;
}

float FiniteTimeAction::overshoot() const {
    return std::max(0.f, elapsed_ - duration_);
}

// --- DelayTime, CallFunc ------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
    return pooled(new DelayTime(std::max(0.f, seconds)));
}
CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* c = pooled(new CallFunc());
    c->fn_ = std::move(fn);
    return c;
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_) return;
    called_ = true;
    if (fn_) {
        RefPtr<CallFunc> self(this);
        fn_();
    }
}

// --- MoveTo, RotateBy, fades ----------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& target) {
    MoveTo* m = pooled(new MoveTo(std::max(0.f, duration)));
    m->end_ = target;
    return m;
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f)
        target_->setPosition(end_);
    else
        target_->setPosition(start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    RotateBy* r = pooled(new RotateBy(std::max(0.f, duration)));
    r->delta_ = deltaDegrees;
    return r;
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

namespace {
uint8_t lerpOpacity(float from, float to, float t) {
    if (t >= 1.f) return static_cast<uint8_t>(to);
    return static_cast<uint8_t>(std::lround(std::clamp(from + (to - from) * t, 0.f, 255.f)));
}
}  // namespace

FadeIn* FadeIn::create(float duration) {
    return pooled(new FadeIn(std::max(0.f, duration)));
}

void FadeIn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeIn::update(float t) {
    if (target_) target_->setOpacity(lerpOpacity(from_, 255.f, t));
}

FadeOut* FadeOut::create(float duration) {
    return pooled(new FadeOut(std::max(0.f, duration)));
}

void FadeOut::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(lerpOpacity(from_, 0.f, t));
}

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = pooled(new Sequence());
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->actions_.push_back(a);
        total += a->getDuration();
    }
    s->duration_ = total;
    return s;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    done_ = false;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    if (done_) return;
    firstTick_ = false;
    RefPtr<Sequence> self(this);
    float carry = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        a->step(carry);
        if (done_) return;  // stopped from inside (a call-back stopped all actions)
        if (!a->isDone()) return;
        carry = a->overshoot();
        a->stop();
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    elapsed_ = duration_ + carry;
}

bool Sequence::isDone() const {
    return done_;
}

void Sequence::stop() {
    if (!done_ && current_ < actions_.size()) actions_[current_]->stop();
    done_ = true;
    FiniteTimeAction::stop();
}

// --- RepeatForever -------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    RepeatForever* r = pooled(new RepeatForever());
    r->inner_ = action;
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || stopped_) return;
    RefPtr<RepeatForever> self(this);
    inner_->step(dt);
    while (!stopped_ && inner_->isDone()) {
        float carry = inner_->overshoot();
        inner_->stop();
        if (stopped_) return;
        inner_->startWithTarget(target_);
        // A round of no length would loop forever; it runs once per frame.
        if (inner_->getDuration() <= kTolerance) return;
        inner_->step(carry);
    }
}

void RepeatForever::stop() {
    if (!stopped_ && inner_) inner_->stop();
    stopped_ = true;
    Action::stop();
}

}  // namespace eng
