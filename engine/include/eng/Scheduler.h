// The per-node scheduler. Node::schedule / scheduleOnce are the public way
// in; the director steps the scheduler once per frame.
//
// Timing: a schedule accumulates the frame times and fires when at least
// its interval has passed (with a tolerance of 1e-4 s, so four frames of
// 0.025 s fire a 0.1 s interval), passing the accumulated time and keeping
// the remainder. A schedule fires at most once per frame. Each frame runs
// the schedules first, then the actions, each in the order they were added
// across all nodes; what is added during a frame starts in the next one.
// Schedules and actions of a node run only while the node is in the
// running scene; they stop for good when the node is cleaned up.
#pragma once

#include <cstddef>

namespace eng {

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // One frame: schedules first, then actions.
    virtual void update(float dt) = 0;
    virtual std::size_t scheduleCount() const = 0;
    virtual std::size_t actionCount() const = 0;

    // Frames with nothing due. Seconds of frame time from the last update
    // until a schedule fires: 0 while an action runs (it steps every
    // frame) or a schedule fires every frame, +infinity with nothing
    // scheduled. Only nodes in the running scene count.
    virtual double timeUntilDue() const = 0;
    // Whether update(dt) would fire no schedule and step no action.
    virtual bool idleFor(float dt) const = 0;
    // What update(dt) does when idleFor(dt): each schedule's clock moves on,
    // the same sums an update makes, and nothing runs.
    virtual void idle(float dt) = 0;
};

}  // namespace eng
