// The mouse and the fingers of an SDL window as the engine's touches: the
// mouse (left button) is touch 0, fingers take the lowest free id from 1.
// Positions are kept within the window, as a finger is on a phone.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "eng/Director.h"
#include "eng/Input.h"

namespace eng {

struct TouchEvent {
    TouchPhase phase;
    int id;
    Vec2 world;
};

// A mouse button, mouse motion or finger event: what may make a touch.
bool isTouchEvent(Uint32 type);

// Window coordinates (the mouse's) -> world through the view's fit, kept on
// the window.
Vec2 windowToWorld(const View& view, int windowW, int windowH, float x, float y);

class SdlTouchInput {
public:
    // The touch a mouse or finger event makes, if it makes one (a button
    // other than the left one, a move with no button down, the mouse echo
    // of a finger make none). `windowW` x `windowH` is the window's size in
    // the mouse's coordinates; the view maps its frame pixels to world.
    std::optional<TouchEvent> read(const SDL_Event& e, const View& view, int windowW, int windowH);
    // read() and dispatch; false for an event that is no mouse or finger.
    bool handle(const SDL_Event& e, EventDispatcher& events, const View& view, int windowW,
                int windowH);
    // After every touch was cancelled (the app went to the background).
    void forgetMouse() { mouseDown_ = false; }

private:
    int fingerDown(SDL_FingerID f);
    int fingerId(SDL_FingerID f) const;

    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
};

}  // namespace eng
