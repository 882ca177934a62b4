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
};

}  // namespace eng
