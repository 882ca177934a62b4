#include "sdl/SdlInput.h"

#include <algorithm>

namespace eng {

namespace {

// Window coordinates (mouse) -> world through the view's fit. SDL goes on
// reporting the held mouse outside the window; the point is kept on the
// window's last pixel, as a finger cannot leave a phone's screen, so that a
// dragged piece is never dropped where no touch can reach it.
Vec2 windowToWorld(const View& view, int windowW, int windowH, float x, float y) {
    const float w = static_cast<float>(std::max(windowW, 1));
    const float h = static_cast<float>(std::max(windowH, 1));
    x = std::clamp(x, 0.f, w - 1);
    y = std::clamp(y, 0.f, h - 1);
    Size f = view.getFrameSize();
    return view.screenToWorld({x * f.width / w, y * f.height / h});
}

// Normalised finger coordinates (0..1 over the window) -> world, kept on
// the window likewise.
Vec2 fingerToWorld(const View& view, const SDL_TouchFingerEvent& t) {
    Size f = view.getFrameSize();
    return view.screenToWorld(
        {std::clamp(t.x, 0.f, 1.f) * f.width, std::clamp(t.y, 0.f, 1.f) * f.height});
}

}  // namespace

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
    return it == fingers_.end() ? -1 : it->second;
}

bool SdlTouchInput::handle(const SDL_Event& e, EventDispatcher& events, const View& view,
                           int windowW, int windowH) {
    auto mouse = [&](int x, int y) {
        return windowToWorld(view, windowW, windowH, static_cast<float>(x), static_cast<float>(y));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a finger's echo
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return true;
            mouseDown_ = true;
            events.touchBegan(0, mouse(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
            events.touchMoved(0, mouse(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
            mouseDown_ = false;
            events.touchEnded(0, mouse(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
            events.touchBegan(fingerDown(e.tfinger.fingerId), fingerToWorld(view, e.tfinger));
            return true;
        case SDL_FINGERMOTION:
            if (int id = fingerId(e.tfinger.fingerId); id > 0)
                events.touchMoved(id, fingerToWorld(view, e.tfinger));
            return true;
        case SDL_FINGERUP:
            if (int id = fingerId(e.tfinger.fingerId); id > 0) {
                fingers_.erase(e.tfinger.fingerId);
                events.touchEnded(id, fingerToWorld(view, e.tfinger));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace eng
