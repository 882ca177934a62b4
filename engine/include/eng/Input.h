// Touch and key input.
//
// Touch locations are in world space: design units of the running scene,
// y up (the fit has already been undone). Listeners are registered with a
// node's scene-graph priority: the listener whose node is drawn on top is
// asked first. A listener whose node is hidden (itself or an ancestor) or
// not in the running scene gets nothing.
//
// One-by-one touch listeners: `began` returns true to claim the touch; only
// the claiming listener receives moved / ended / cancelled for it. With
// swallowing, a claimed touch is offered to no listener below. A claimer
// hidden while its touch is down gets cancelled instead of ended. Touches
// that begin outside a node that clips its children never reach listeners
// inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "eng/Types.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // world space now
    Vec2 startLocation;  // world space where it began
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
    int getId() const { return id; }
};

enum class KeyCode { Back, Escape, Backspace, Other };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

using ListenerId = std::uint64_t;

struct TouchHandlers {
    std::function<bool(Touch&)> began;
    std::function<void(Touch&)> moved;
    std::function<void(Touch&)> ended;
    std::function<void(Touch&)> cancelled;
    bool swallow = true;
    // How a container takes over a touch that a listener of a node inside
    // it claimed (a scroll view taking a drag from a button it holds): the
    // container's listener sees such a touch begin (`began`, whose answer
    // then does not matter) and is asked on each move, nearest container
    // first; the first to answer true has the touch from that move on, as
    // if it had claimed it, and the listener that had it is cancelled. A
    // container that never takes the touch is cancelled when it ends.
    std::function<bool(Touch&)> takeOver;
};

class EventDispatcher {
public:
    // The listener lives until removed, or until `owner` is cleaned up.
    ListenerId addTouchListener(Node* owner, TouchHandlers handlers);
    // Called on key release.
    ListenerId addKeyListener(Node* owner, std::function<void(KeyCode)> released);
    // `turned` gets the pointer's world point and the wheel's turn in
    // notches (x > 0: to the right, y > 0: away from the user).
    ListenerId addWheelListener(Node* owner, std::function<bool(Vec2 world, Vec2 notches)> turned);
    void removeListener(ListenerId id);
    void removeListenersFor(Node* owner);
    void removeAll();
    bool hasListener(ListenerId id) const;
    std::size_t listenerCount() const;

    // Entry points for backends. Positions are world (design) space.
    void touchBegan(int id, Vec2 world);
    void touchMoved(int id, Vec2 world);
    void touchEnded(int id, Vec2 world);
    void touchCancelled(int id, Vec2 world);
    void touch(TouchPhase phase, int id, Vec2 world);  // one of the four above
    void keyReleased(KeyCode key);
    void wheelTurned(Vec2 world, Vec2 notches);
    // Cancels every touch in progress (scene change, app to background).
    void cancelAllTouches();

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
