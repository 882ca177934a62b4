// The mouse and the fingers of an SDL window as the engine's touches: the
// mouse (left button) is touch 0, fingers take the lowest free id from 1.
// Positions are kept within the window, as a finger is on a phone.
#pragma once

#include <SDL.h>

#include <map>

#include "eng/Director.h"
#include "eng/Input.h"

namespace eng {

class SdlTouchInput {
public:
    // Dispatches a mouse or finger event; false for any other event.
    // `windowW` x `windowH` is the window's size in the mouse's coordinates;
    // the view maps its frame pixels to world.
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
