#include <algorithm>

#include "Core.h"
#include "eng/Ref.h"

namespace eng {

namespace {
// Float frame times do not add up exactly (4 x 0.025f < 0.1f); this much
// shortfall still counts as the interval having passed.
constexpr float kTolerance = 1e-4f;

template <class E>
void eraseFrom(std::vector<E*>& v, E* e) {
    auto it = std::find(v.begin(), v.end(), e);
    if (it != v.end()) v.erase(it);
}
}  // namespace

CoreScheduler::~CoreScheduler() {
    clear();
}

void CoreScheduler::kill(SchedEntry* e) {
    if (e->dead) return;
    if (e->node && e->node->internal_) eraseFrom(e->node->internal_->schedules, e);
    e->dead = true;
    e->node = nullptr;
    --liveScheds_;
    needsCompact_ = true;
}

void CoreScheduler::kill(ActionEntry* e) {
    if (e->dead) return;
    if (e->node && e->node->internal_) eraseFrom(e->node->internal_->actions, e);
    e->dead = true;
    e->node = nullptr;
    --liveActs_;
    needsCompact_ = true;
    // Only now: stop() may run user code that touches the node's actions.
    e->action->stop();
}

void CoreScheduler::compact() {
    if (!needsCompact_ || inUpdate_) return;
    needsCompact_ = false;
    std::erase_if(scheds_, [](SchedEntry* e) {
        if (!e->dead) return false;
        delete e;
        return true;
    });
    std::vector<Action*> toRelease;
    std::erase_if(acts_, [&](ActionEntry* e) {
        if (!e->dead) return false;
        toRelease.push_back(e->action);
        delete e;
        return true;
    });
    // Released after the vector is consistent: a destructor may re-enter.
    for (Action* a : toRelease) a->release();
}

void CoreScheduler::addSchedule(Node* n, const std::string& key, Node::ScheduleFn fn,
                                float interval, bool once) {
    unschedule(n, key);
    auto* e = new SchedEntry;
    e->node = n;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = std::max(0.f, interval);
    e->once = once;
    e->stamp = frame_;
    scheds_.push_back(e);
    detail::internalOf(n).schedules.push_back(e);
    ++liveScheds_;
}

void CoreScheduler::unschedule(Node* n, const std::string& key) {
    if (!n->internal_) return;
    for (SchedEntry* e : n->internal_->schedules) {
        if (e->key == key) {
            kill(e);
            break;
        }
    }
    compact();
}

void CoreScheduler::unscheduleAll(Node* n) {
    if (!n->internal_) return;
    while (!n->internal_->schedules.empty()) kill(n->internal_->schedules.back());
    compact();
}

bool CoreScheduler::isScheduled(const Node* n, const std::string& key) const {
    if (!n->internal_) return false;
    for (const SchedEntry* e : n->internal_->schedules)
        if (e->key == key) return true;
    return false;
}

void CoreScheduler::addAction(Node* n, Action* a) {
    a->retain();
    auto* e = new ActionEntry;
    e->node = n;
    e->action = a;
    e->stamp = frame_;
    acts_.push_back(e);
    detail::internalOf(n).actions.push_back(e);
    ++liveActs_;
}

void CoreScheduler::removeAction(Node* n, Action* a) {
    if (!n->internal_) return;
    for (ActionEntry* e : n->internal_->actions) {
        if (e->action == a) {
            kill(e);
            break;
        }
    }
    compact();
}

void CoreScheduler::removeAllActions(Node* n) {
    if (!n->internal_) return;
    while (!n->internal_->actions.empty()) kill(n->internal_->actions.back());
    compact();
}

std::size_t CoreScheduler::actionsOf(const Node* n) const {
    return n->internal_ ? n->internal_->actions.size() : 0;
}

void CoreScheduler::update(float dt) {
    ++frame_;
    inUpdate_ = true;
    // Entries added during this frame carry this frame's stamp and wait for
    // the next one. Indices, not iterators: callbacks may append.
    for (std::size_t i = 0; i < scheds_.size(); ++i) {
        SchedEntry* e = scheds_[i];
        if (e->dead || e->stamp == frame_ || !e->node->isRunning()) continue;
        e->acc += dt;
        if (e->acc + kTolerance < e->interval) continue;
        float elapsed = e->acc;
        Node* node = e->node;
        RefGuard guard(node);
        if (e->once) {
            kill(e);  // before the call, so the callback may schedule the key anew
        } else {
            // Keep the remainder, but never more than one interval: after a
            // long stall the schedule fires once, not in a burst.
            e->acc = std::clamp(e->acc - e->interval, 0.f, e->interval);
        }
        e->fn(elapsed);
    }
    for (std::size_t i = 0; i < acts_.size(); ++i) {
        ActionEntry* e = acts_[i];
        if (e->dead || e->stamp == frame_ || !e->node->isRunning()) continue;
        Node* node = e->node;
        RefGuard guard(node);
        Action* a = e->action;
        a->step(dt);
        if (!e->dead && a->isDone()) kill(e);
    }
    inUpdate_ = false;
    compact();
}

void CoreScheduler::clear() {
    for (SchedEntry* e : scheds_) kill(e);
    for (ActionEntry* e : acts_) kill(e);
    bool was = inUpdate_;
    inUpdate_ = false;
    compact();
    inUpdate_ = was;
}

}  // namespace eng
