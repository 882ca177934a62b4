#include "web/WebStorage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "eng/Settings.h"

namespace {

EM_JS(void, engWebWriteBack, (), { Module['engWeb'].save(); });
EM_JS(char*, engWebRefusal, (), {
    var why = Module['engWeb'].refused;
    return why ? allocateUTF8(why) : 0;
});
EM_JS(void, engWebInstall, (), { Module['engWeb'].install(); });

}  // namespace

// Called by web.js.
extern "C" {

// The browser's back button: the back key, in the next frame's events.
EMSCRIPTEN_KEEPALIVE void eng_web_back() {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}

// The page goes away (closed, reloaded, left): no frame comes after this.
EMSCRIPTEN_KEEPALIVE void eng_web_pagehide() {
    eng::Settings::getInstance()->flush();
    engWebWriteBack();
}
}

namespace eng::web {

void writeBack() {
    engWebWriteBack();
}

std::string refusal() {
    char* why = engWebRefusal();
    if (!why) return {};
    std::string out(why);
    std::free(why);
    return out;
}

void installPageHooks() {
    engWebInstall();
}

}  // namespace eng::web
