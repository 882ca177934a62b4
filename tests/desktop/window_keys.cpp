// The window's own keys beside the phone's back key.
#include <gtest/gtest.h>

#include "sdl/WindowKeys.h"

using eng::WindowKey;

// The decision rests on the event's type, key, modifiers and repeat count together. The rows that
// want None matter as much as the others: they pin down that a shortcut acts on one edge of the
// key press and that an extra modifier cancels it, as Ctrl does to Alt+Enter and Alt to Ctrl+Q.
TEST(WindowKeys, EachKeyAsksWhatTheHelpSays) {
    struct Case {
        Uint32 type;
        SDL_Keycode key;
        Uint16 mod;
        // SDL sets this to nonzero on the key-down events it repeats while a key is held.
        Uint8 repeat;
        WindowKey want;
    };
    const Case cases[] = {
        {SDL_KEYUP, SDLK_ESCAPE, KMOD_NONE, 0, WindowKey::Back},
        {SDL_KEYUP, SDLK_BACKSPACE, KMOD_NONE, 0, WindowKey::Back},
        {SDL_KEYUP, SDLK_AC_BACK, KMOD_NONE, 0, WindowKey::Back},
        {SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 0, WindowKey::None},  // the back key is a release
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 0, WindowKey::ToggleFullscreen},
        {SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1, WindowKey::None},  // held: once
        {SDL_KEYUP, SDLK_F11, KMOD_NONE, 0, WindowKey::None},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 0, WindowKey::ToggleFullscreen},
        {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, 0, WindowKey::ToggleFullscreen},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 0, WindowKey::None},
        {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, 0, WindowKey::None},
        {SDL_KEYDOWN, SDLK_q, KMOD_LCTRL, 0, WindowKey::Quit},
        {SDL_KEYDOWN, SDLK_q, KMOD_RCTRL, 0, WindowKey::Quit},
        {SDL_KEYDOWN, SDLK_q, KMOD_NONE, 0, WindowKey::None},
        {SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_LALT, 0, WindowKey::None},
        {SDL_KEYUP, SDLK_q, KMOD_LCTRL, 0, WindowKey::None},
    };
    for (const Case& c : cases) {
        // Zeroed first, so the state field stays at SDL_RELEASED even in the key-down rows; the
        // event's type has to tell a press from a release.
        SDL_KeyboardEvent e{};
        e.type = c.type;
        e.keysym.sym = c.key;
        e.keysym.mod = c.mod;
        e.repeat = c.repeat;
        EXPECT_EQ(eng::windowKey(e), c.want)
            << SDL_GetKeyName(c.key) << " mod " << c.mod << (c.type == SDL_KEYUP ? " up" : " down");
    }
}
