// Engine-internal bookkeeping shared by the core's units: per-node records,
// the scheduler implementation and the scene-graph change counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Node.h"
#include "eng/Scheduler.h"

namespace eng {

struct SchedEntry {
    Node* node = nullptr;  // null once dead
    std::string key;
    Node::ScheduleFn fn;
    float interval = 0.f;
    float acc = 0.f;
    bool once = false;
    bool dead = false;
    std::uint64_t stamp = 0;  // scheduler frame in which it was added
};

struct ActionEntry {
    Node* node = nullptr;
    Action* action = nullptr;  // retained until the entry is compacted away
    bool dead = false;
    std::uint64_t stamp = 0;
};

struct Node::Internal {
    std::vector<SchedEntry*> schedules;  // live entries only
    std::vector<ActionEntry*> actions;   // live entries only
    int listeners = 0;
    int drawOrder = -1;  // set by the dispatcher's priority pass
};

namespace detail {
// Bumped on every change that can alter drawing order or touch eligibility
// (tree edits, z changes, visibility, running scene); the dispatcher caches
// its priority order against it.
extern std::uint64_t graphEpoch;
inline void graphChanged() {
    ++graphEpoch;
}
Node::Internal& internalOf(Node* n);
// Labels warn once per missing font; a director reset forgets that.
void forgetWarnedFonts();
}  // namespace detail

class CoreScheduler : public Scheduler {
public:
    ~CoreScheduler() override;
    void update(float dt) override;
    std::size_t scheduleCount() const override { return liveScheds_; }
    std::size_t actionCount() const override { return liveActs_; }

    void addSchedule(Node* n, const std::string& key, Node::ScheduleFn fn, float interval,
                     bool once);
    void unschedule(Node* n, const std::string& key);
    void unscheduleAll(Node* n);
    bool isScheduled(const Node* n, const std::string& key) const;
    void addAction(Node* n, Action* a);
    void removeAction(Node* n, Action* a);
    void removeAllActions(Node* n);
    std::size_t actionsOf(const Node* n) const;
    // Drops every entry (Director::reset).
    void clear();

    static CoreScheduler& get() {
        return *static_cast<CoreScheduler*>(Director::getInstance()->getScheduler());
    }

private:
    void kill(SchedEntry* e);
    void kill(ActionEntry* e);
    void compact();

    std::vector<SchedEntry*> scheds_;
    std::vector<ActionEntry*> acts_;
    std::uint64_t frame_ = 0;
    bool inUpdate_ = false;
    bool needsCompact_ = false;
    std::size_t liveScheds_ = 0;
    std::size_t liveActs_ = 0;
};

}  // namespace eng
