// Actions: timed changes run on a node by Node::runAction. Each frame the
// director steps every running action of every running node. An action
// started during a frame takes its first step in the next frame, with that
// frame's whole dt, so a 0.2 s move started now ends 8 frames of 0.025 s
// later. End states are exact: a move ends exactly on its target, a
// fade-out at opacity 0.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // dt: seconds since the previous step.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop();
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;  // not held: the target holds its actions
    int tag_ = -1;
};

// An action with a duration; update(t) receives progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    virtual void update(float t) = 0;
    // Time stepped past the end (carried into what follows).
    float overshoot() const;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool firstTick_ = true;
};

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float seconds);
    void update(float) override {}

private:
    using FiniteTimeAction::FiniteTimeAction;
};

class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    CallFunc() : FiniteTimeAction(0.f) {}
    std::function<void()> fn_;
    bool called_ = false;
};

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float duration, const Vec2& target);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    using FiniteTimeAction::FiniteTimeAction;
    Vec2 start_, end_;
};

// Rotates by a number of degrees (clockwise positive) relative to the start.
class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    using FiniteTimeAction::FiniteTimeAction;
    float start_ = 0.f, delta_ = 0.f;
};

// Fades from the current opacity to 255 / to 0.
class FadeIn : public FiniteTimeAction {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    using FiniteTimeAction::FiniteTimeAction;
    float from_ = 0.f;
};

class FadeOut : public FiniteTimeAction {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    using FiniteTimeAction::FiniteTimeAction;
    float from_ = 255.f;
};

// Runs actions one after another; zero-length steps (call-backs) run in the
// same frame as the step that ends before them.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float) override {}

private:
    Sequence() : FiniteTimeAction(0.f) {}
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
    bool done_ = false;
};

// Repeats an action without end; the time left over when one round ends
// goes into the next round, so the rhythm does not drift.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    RepeatForever() = default;
    RefPtr<FiniteTimeAction> inner_;
    bool stopped_ = false;
};

}  // namespace eng
