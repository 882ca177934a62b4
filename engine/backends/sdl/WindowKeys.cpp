/*
 * Sorts a key event by type first: a release can only ask for Back, a first press only for
 * fullscreen or quit.
 */
#include "sdl/WindowKeys.h"

namespace eng {

WindowKey windowKey(const SDL_KeyboardEvent& e) {
    const SDL_Keycode k = e.keysym.sym;
    const Uint16 mod = e.keysym.mod;
    if (e.type == SDL_KEYUP) {
        if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) return WindowKey::Back;
        return WindowKey::None;
    }
    if (e.type != SDL_KEYDOWN || e.repeat) return WindowKey::None;
    if (k == SDLK_F11) return WindowKey::ToggleFullscreen;
    // With Ctrl and Alt both held neither chord matches, so Ctrl+Alt+Enter gives None.
    if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !(mod & KMOD_CTRL))
        return WindowKey::ToggleFullscreen;
    if (k == SDLK_q && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) return WindowKey::Quit;
    return WindowKey::None;
}

}  // namespace eng
