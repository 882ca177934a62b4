/*
 * Turns SDL mouse and finger events into touches in world coordinates. handle filters by event
 * type, read translates the event, and the result goes to the EventDispatcher. The mouse is touch
 * 0 and fingers get ids from 1 up. mouseDown_ and fingers_ remember which touches have begun, so a
 * move or release without a beginning is dropped.
 */
#include "sdl/SdlInput.h"

#include <algorithm>

namespace eng {

namespace {

// Normalised finger coordinates (0..1 over the window) -> world, kept on
// the window as the mouse is (below).
Vec2 fingerToWorld(const View& view, const SDL_TouchFingerEvent& t) {
    // The fraction is scaled to the view's frame before the fit is applied: 0.5 across a frame 800
    // wide becomes 400.
    Size f = view.getFrameSize();
    return view.screenToWorld(
        {std::clamp(t.x, 0.f, 1.f) * f.width, std::clamp(t.y, 0.f, 1.f) * f.height});
}

}  // namespace

// Window coordinates (mouse) -> world through the view's fit. SDL goes on
// reporting the held mouse outside the window; the point is kept on the
// window's last pixel, as a finger cannot leave a phone's screen, so that a
// dragged piece is never dropped where no touch can reach it.
Vec2 windowToWorld(const View& view, int windowW, int windowH, float x, float y) {
    // A minimum of 1 avoids a division by zero below and keeps w - 1 from falling under 0, which
    // would give std::clamp reversed bounds.
    const float w = static_cast<float>(std::max(windowW, 1));
    const float h = static_cast<float>(std::max(windowH, 1));
    x = std::clamp(x, 0.f, w - 1);
    y = std::clamp(y, 0.f, h - 1);
    Size f = view.getFrameSize();
    // Scales from window to frame units. With a window 400 wide and a frame of 800, a mouse at x =
    // 500 is held at 399 and becomes 798.
    return view.screenToWorld({x * f.width / w, y * f.height / h});
}

// Gives the finger the lowest positive id not in use: with 1 and 3 taken, the next one gets 2. Ids
// start at 1 because 0 belongs to the mouse.
int SdlTouchInput::fingerDown(SDL_FingerID f) {
    int id = 1;
    auto used = [this](int i) {
        for (auto& [finger, taken] : fingers_)
            if (taken == i) return true;
        return false;
    };
    while (used(id)) ++id;
    fingers_[f] = id;
    return id;
}

int SdlTouchInput::fingerId(SDL_FingerID f) const {
    auto it = fingers_.find(f);
    // An unknown finger yields -1, which fails the id > 0 tests in read.
    return it == fingers_.end() ? -1 : it->second;
}

std::optional<TouchEvent> SdlTouchInput::read(const SDL_Event& e, const View& view, int windowW,
                                              int windowH) {
    auto mouse = [&](int x, int y) {
        return windowToWorld(view, windowW, windowH, static_cast<float>(x), static_cast<float>(y));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // a finger's echo
            // Only the left button counts, and a second press while it is held is ignored, so the
            // mouse never begins twice without an end between.
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return std::nullopt;
            mouseDown_ = true;
            return TouchEvent{TouchPhase::Began, 0, mouse(e.button.x, e.button.y)};
        case SDL_MOUSEMOTION:
            // Motion with no button held is mere hovering and makes no touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
            return TouchEvent{TouchPhase::Moved, 0, mouse(e.motion.x, e.motion.y)};
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return std::nullopt;
            mouseDown_ = false;
            return TouchEvent{TouchPhase::Ended, 0, mouse(e.button.x, e.button.y)};
        case SDL_FINGERDOWN:
            return TouchEvent{TouchPhase::Began, fingerDown(e.tfinger.fingerId),
                              fingerToWorld(view, e.tfinger)};
        case SDL_FINGERMOTION:
            if (int id = fingerId(e.tfinger.fingerId); id > 0)
                return TouchEvent{TouchPhase::Moved, id, fingerToWorld(view, e.tfinger)};
            return std::nullopt;
        case SDL_FINGERUP:
            if (int id = fingerId(e.tfinger.fingerId); id > 0) {
                // id is a copy, so it outlives the erase. Erasing frees the number for the next
                // finger that goes down.
                fingers_.erase(e.tfinger.fingerId);
                return TouchEvent{TouchPhase::Ended, id, fingerToWorld(view, e.tfinger)};
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Must list the same event types as the switch in read: handle turns away a type missing here
// before read sees it.
bool isTouchEvent(Uint32 type) {
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return true;
        default:
            return false;
    }
}

bool SdlTouchInput::handle(const SDL_Event& e, EventDispatcher& events, const View& view,
                           int windowW, int windowH) {
    if (!isTouchEvent(e.type)) return false;
    if (auto t = read(e, view, windowW, windowH)) events.touch(t->phase, t->id, t->world);
    // True even when read produced nothing, as for hovering or a right click: the result tells
    // that the event was of a mouse or finger type, not that a touch was sent.
    return true;
}

}  // namespace eng
