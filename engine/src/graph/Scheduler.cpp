#include "eng/Scheduler.h"

#include <algorithm>
#include <limits>

#include "eng/Ref.h"
#include "graph/Core.h"

namespace eng {

namespace {
// Float frame times do not add up exactly (4 x 0.025f < 0.1f); this much
// shortfall still counts as the interval having passed.
constexpr float kTolerance = 1e-4f;

template <class T>
T* findSeq(std::vector<T>& v, std::uint64_t seq) {
    for (T& e : v)
        if (e.seq == seq) return &e;
    return nullptr;
}

template <class T>
void eraseSeq(std::vector<T>& v, std::uint64_t seq) {
    std::erase_if(v, [seq](const T& e) { return e.seq == seq; });
}
}  // namespace

using detail::NodeAccess;

CoreScheduler::~CoreScheduler() {
    clear();
}

Node::Internal& CoreScheduler::timedInternal(Node* n) {
    Node::Internal& in = NodeAccess::of(*n);
    if (!in.timed) {
        in.timed = true;
        timed_.push_back(n);
    }
    return in;
}

void CoreScheduler::addSchedule(Node* n, const std::string& key, Node::ScheduleFn fn,
                                float interval, bool once) {
    unschedule(n, key);
    Schedule s;
    s.key = key;
    s.fn = std::move(fn);
    s.interval = std::max(0.f, interval);
    s.once = once;
    s.seq = ++nextSeq_;
    timedInternal(n).schedules.push_back(std::move(s));
    ++liveScheds_;
}

void CoreScheduler::unschedule(Node* n, const std::string& key) {
    Node::Internal* in = NodeAccess::find(*n);
    if (!in) return;
    auto it = std::find_if(in->schedules.begin(), in->schedules.end(),
                           [&key](const Schedule& s) { return s.key == key; });
    if (it == in->schedules.end()) return;
    in->schedules.erase(it);
    --liveScheds_;
}

void CoreScheduler::unscheduleAll(Node* n) {
    Node::Internal* in = NodeAccess::find(*n);
    if (!in) return;
    liveScheds_ -= in->schedules.size();
    in->schedules.clear();
}

bool CoreScheduler::isScheduled(const Node* n, const std::string& key) const {
    const Node::Internal* in = NodeAccess::find(*n);
    if (!in) return false;
    for (const Schedule& s : in->schedules)
        if (s.key == key) return true;
    return false;
}

void CoreScheduler::addAction(Node* n, Action* a) {
    timedInternal(n).actions.push_back({a, ++nextSeq_});
    ++liveActs_;
}

void CoreScheduler::removeAllActions(Node* n) {
    Node::Internal* in = NodeAccess::find(*n);
    if (!in) return;
    while (!in->actions.empty()) {
        RefPtr<Action> a = std::move(in->actions.back().action);
        in->actions.pop_back();
        --liveActs_;
        // Only now: stop() may run code that touches the node's actions.
        a->stop();
    }
}

std::size_t CoreScheduler::actionsOf(const Node* n) const {
    const Node::Internal* in = NodeAccess::find(*n);
    return in ? in->actions.size() : 0;
}

void CoreScheduler::forget(Node* n) {
    Node::Internal* in = NodeAccess::find(*n);
    if (!in || !in->timed) return;
    in->timed = false;
    std::erase(timed_, n);
    for (std::vector<Due>* due : {&dueSchedules_, &dueActions_})
        for (Due& d : *due)
            if (d.node == n) d.node = nullptr;
}

// This frame's run: every schedule and action there is now, in order of
// arrival. What is added during the frame waits for the next one.
void CoreScheduler::collect() {
    dueSchedules_.clear();
    dueActions_.clear();
    std::erase_if(timed_, [](Node* n) {
        Node::Internal& in = *NodeAccess::find(*n);
        if (!in.schedules.empty() || !in.actions.empty()) return false;
        in.timed = false;
        return true;
    });
    for (Node* n : timed_) {
        const Node::Internal& in = *NodeAccess::find(*n);
        for (const Schedule& s : in.schedules) dueSchedules_.push_back({s.seq, n});
        for (const RunningAction& a : in.actions) dueActions_.push_back({a.seq, n});
    }
    auto bySeq = [](const Due& a, const Due& b) { return a.seq < b.seq; };
    std::sort(dueSchedules_.begin(), dueSchedules_.end(), bySeq);
    std::sort(dueActions_.begin(), dueActions_.end(), bySeq);
}

void CoreScheduler::runSchedule(Due d, float dt) {
    if (!d.node || !d.node->isRunning()) return;
    Schedule* s = findSeq(NodeAccess::find(*d.node)->schedules, d.seq);
    if (!s) return;  // unscheduled earlier in the frame
    s->acc += dt;
    s->since += dt;
    if (s->acc + kTolerance < s->interval) return;
    const float elapsed = s->since;
    s->since = 0.f;
    RefPtr<Node> keep(d.node);
    Node::ScheduleFn fn;
    if (s->once) {
        // Gone before the call, so that the callback may schedule the key anew.
        fn = std::move(s->fn);
        eraseSeq(NodeAccess::find(*d.node)->schedules, d.seq);
        --liveScheds_;
    } else {
        // Keep the remainder, but never more than one interval: after a
        // long stall the schedule fires once, not in a burst.
        s->acc = std::clamp(s->acc - s->interval, 0.f, s->interval);
        fn = s->fn;  // the callback may unschedule itself
    }
    fn(elapsed);
}

void CoreScheduler::stepAction(Due d, float dt) {
    if (!d.node || !d.node->isRunning()) return;
    RunningAction* running = findSeq(NodeAccess::find(*d.node)->actions, d.seq);
    if (!running) return;  // stopped earlier in the frame
    RefPtr<Node> keep(d.node);
    RefPtr<Action> a = running->action;
    a->step(dt);
    if (!a->isDone()) return;
    // Its step may have stopped it already, or changed the node's list.
    Node::Internal& in = *NodeAccess::find(*d.node);
    if (!findSeq(in.actions, d.seq)) return;
    eraseSeq(in.actions, d.seq);
    --liveActs_;
    a->stop();
}

void CoreScheduler::update(float dt) {
    collect();
    // By index and by value: a node that goes during the frame is struck
    // from the lists, and a reset empties them.
    for (std::size_t i = 0; i < dueSchedules_.size(); ++i) runSchedule(dueSchedules_[i], dt);
    for (std::size_t i = 0; i < dueActions_.size(); ++i) stepAction(dueActions_[i], dt);
    dueSchedules_.clear();
    dueActions_.clear();
}

// The three below walk what update() walks, in the same terms: a node out
// of the running scene neither fires nor counts its time, and a schedule
// fires once its sum of frame times, plus the tolerance, reaches its
// interval (the same float sums, so that a frame skipped as idle is one
// update would have left alone).
double CoreScheduler::timeUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (Node* n : timed_) {
        const Node::Internal& in = *NodeAccess::find(*n);
        if (in.schedules.empty() && in.actions.empty()) continue;
        if (!n->isRunning()) continue;
        if (!in.actions.empty()) return 0;
        for (const Schedule& s : in.schedules)
            soonest = std::min(soonest, std::max(0.0, double(s.interval) - s.acc - kTolerance));
    }
    return soonest;
}

bool CoreScheduler::idleFor(float dt) const {
    for (Node* n : timed_) {
        const Node::Internal& in = *NodeAccess::find(*n);
        if (in.schedules.empty() && in.actions.empty()) continue;
        if (!n->isRunning()) continue;
        if (!in.actions.empty()) return false;
        for (const Schedule& s : in.schedules) {
            const float acc = s.acc + dt;
            if (!(acc + kTolerance < s.interval)) return false;
        }
    }
    return true;
}

void CoreScheduler::idle(float dt) {
    for (Node* n : timed_) {
        if (!n->isRunning()) continue;
        for (Schedule& s : NodeAccess::find(*n)->schedules) {
            s.acc += dt;
            s.since += dt;
        }
    }
}

void CoreScheduler::clear() {
    std::vector<Node*> nodes;
    nodes.swap(timed_);
    for (Node* n : nodes) {
        NodeAccess::find(*n)->timed = false;
        unscheduleAll(n);
        removeAllActions(n);
    }
    dueSchedules_.clear();
    dueActions_.clear();
}

}  // namespace eng
