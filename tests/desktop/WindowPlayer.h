// A player at a window of the game that runs on SDL's dummy video driver:
// SDL events pushed in, at canvas points.
#pragma once

#include <SDL.h>

#include "app/AppDelegate.h"
#include "eng/Engine.h"

inline SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// A player at the window: canvas points (1080 x 1920, y up) turned into
// the window's own coordinates as the game fits the canvas now.
struct Player {
    static SDL_Point at(float x, float y) {
        const eng::View* view = eng::Director::getInstance()->getView();
        const eng::Vec2 px = view->worldToScreen(eng::Vec2(x, y) + AppDelegate::screenOffset);
        int w = 1, h = 1;
        SDL_GetWindowSize(theWindow(), &w, &h);
        const eng::Size f = view->getFrameSize();
        return {static_cast<int>(px.x * w / f.width), static_cast<int>(px.y * h / f.height)};
    }
    static void button(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(theWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        const SDL_Point p = at(x, y);
        e.button.x = p.x;
        e.button.y = p.y;
        SDL_PushEvent(&e);
    }
    static void motion(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(theWindow());
        e.motion.state = SDL_BUTTON_LMASK;
        const SDL_Point p = at(x, y);
        e.motion.x = p.x;
        e.motion.y = p.y;
        SDL_PushEvent(&e);
    }
    static void click(float x, float y) {
        button(SDL_MOUSEBUTTONDOWN, x, y);
        button(SDL_MOUSEBUTTONUP, x, y);
    }
    static void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(theWindow());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    }
    static void wheel(float x, float y, float notchesY) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(theWindow());
        e.wheel.y = static_cast<Sint32>(notchesY);
        e.wheel.preciseY = notchesY;
        const SDL_Point p = at(x, y);
        e.wheel.mouseX = p.x;
        e.wheel.mouseY = p.y;
        SDL_PushEvent(&e);
    }
    static void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(theWindow());
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }
};
