// The keys of the desktop window: the phone's back key, fullscreen and quit.
#pragma once

#include <SDL.h>

namespace eng {

enum class WindowKey {
    None,
    Back,              // Escape, Backspace, the Android back key: on release
    ToggleFullscreen,  // F11, Alt+Enter: on press
    Quit,              // Ctrl+Q: on press
};

// What a key event asks of the window; a held key's repeats ask nothing.
WindowKey windowKey(const SDL_KeyboardEvent& e);

}  // namespace eng
