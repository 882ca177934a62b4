#include "web/WebStorage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Settings.h"

namespace {

EM_JS(void, engWebWriteBack, (), { Module['engWeb'].save(); });
EM_JS(char*, engWebRefusal, (), {
    var why = Module['engWeb'].refused;
    return why ? allocateUTF8(why) : 0;
});
EM_JS(void, engWebInstall, (), { Module['engWeb'].install(); });
EM_JS(void, engWebBackUsed, (int used), { Module['engWeb'].backUsed(!!used); });
EM_JS(int, engWebStopped, (), { return Module['engWeb'].stopped ? 1 : 0; });
EM_JS(void, engWebShown, (), {
    if (Module['engShown']) Module['engShown']();
});
// Without the loader's packs (a page of its own), every asset is here.
EM_JS(int, engAssetsReady, (const char* path),
      { return !Module['engAssets'] || Module['engAssets'].ready(UTF8ToString(path)) ? 1 : 0; });
EM_JS(int, engAssetsStarted, (),
      { return !Module['engAssets'] || Module['engAssets'].started() ? 1 : 0; });
EM_JS(void, engAssetsFetch, (const char* path), {
    if (Module['engAssets']) Module['engAssets'].fetch(UTF8ToString(path));
});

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

// The browser's back button on a scene that has no use for the back key
// leaves the page.
EMSCRIPTEN_KEEPALIVE int eng_web_back_leaves() {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    return s && s->backLeavesApp() ? 1 : 0;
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

void backUsed(bool used) {
    engWebBackUsed(used ? 1 : 0);
}

void firstFrameShown() {
    engWebShown();
}

bool stopped() {
    return engWebStopped() != 0;
}

bool startHere() {
    static bool here = false;  // the packs stay once they came
    if (!here) here = engAssetsStarted() != 0;
    return here;
}

bool assetReady(const std::string& relPath) {
    return engAssetsReady(relPath.c_str()) != 0;
}

void fetchAsset(const std::string& relPath) {
    engAssetsFetch(relPath.c_str());
}

}  // namespace eng::web
