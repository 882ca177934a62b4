// Engine-internal bookkeeping shared by the core's units: what a node keeps
// of its schedules, actions and listeners, the scheduler that runs them and
// the scene-graph change counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Node.h"
#include "eng/Scheduler.h"

namespace eng {

// A schedule, kept by value with its node.
struct Schedule {
    std::string key;
    Node::ScheduleFn fn;
    float interval = 0.f;
    float acc = 0.f;    // toward the next call, the remainder kept to hold the rhythm
    float since = 0.f;  // since the last call: what the call is told
    bool once = false;
    std::uint64_t seq = 0;  // arrival across every node: schedules fire in this order
};

// An action running on its node, which holds it.
struct RunningAction {
    RefPtr<Action> action;
    std::uint64_t seq = 0;  // arrival across every node: actions step in this order
};

struct Node::Internal {
    std::vector<Schedule> schedules;
    std::vector<RunningAction> actions;
    int listeners = 0;
    int drawOrder = -1;  // set by the dispatcher's priority pass
    bool timed = false;  // in the scheduler's list of nodes with timers
};

namespace detail {
// How the core's units reach a node's bookkeeping.
struct NodeAccess {
    // Made on first use.
    static Node::Internal& of(Node& n) {
        if (!n.internal_) n.internal_ = std::make_unique<Node::Internal>();
        return *n.internal_;
    }
    // Null while the node has none.
    static Node::Internal* find(const Node& n) { return n.internal_.get(); }
};

// Bumped on every change that can alter drawing order or touch eligibility
// (tree edits, z changes, visibility, running scene); the dispatcher caches
// its priority order against it.
extern std::uint64_t graphEpoch;
// Bumped on every change that can alter what is drawn (a graph change is
// one): the director skips walking a still screen while it stands.
extern std::uint64_t drawRevision;
inline void drawChanged() {
    ++drawRevision;
}
inline void graphChanged() {
    ++graphEpoch;
    drawChanged();
}
// Sets `field` to `value`; true when that changed it (and the setter then
// says what changed).
template <class T>
bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}
// Labels warn once per missing font; a director reset forgets that.
void forgetWarnedFonts();
}  // namespace detail

// Runs the schedules and actions of every node in the running scene, in
// the order they were added, across nodes. Each node keeps its own; the
// scheduler only knows which nodes have any.
class CoreScheduler : public Scheduler {
public:
    ~CoreScheduler() override;
    void update(float dt) override;
    std::size_t scheduleCount() const override { return liveScheds_; }
    std::size_t actionCount() const override { return liveActs_; }
    double timeUntilDue() const override;
    bool idleFor(float dt) const override;
    void idle(float dt) override;

    void addSchedule(Node* n, const std::string& key, Node::ScheduleFn fn, float interval,
                     bool once);
    void unschedule(Node* n, const std::string& key);
    void unscheduleAll(Node* n);
    bool isScheduled(const Node* n, const std::string& key) const;
    void addAction(Node* n, Action* a);
    void removeAllActions(Node* n);
    std::size_t actionsOf(const Node* n) const;
    // A node that goes: it leaves the lists (its destructor calls this).
    void forget(Node* n);
    // Drops every schedule and action (Director::reset).
    void clear();

    // The services' scheduler.
    static CoreScheduler& get();

private:
    // One schedule or action of this frame's run.
    struct Due {
        std::uint64_t seq;
        Node* node;  // null once the node went during the frame
    };
    Node::Internal& timedInternal(Node* n);
    void collect();
    void runSchedule(Due d, float dt);
    void stepAction(Due d, float dt);

    std::vector<Node*> timed_;  // nodes that have, or had, a schedule or an action
    std::vector<Due> dueSchedules_, dueActions_;
    std::uint64_t nextSeq_ = 0;
    std::size_t liveScheds_ = 0;
    std::size_t liveActs_ = 0;
};

}  // namespace eng
