// The game in a browser tab: the web backend, with the desktop's store
// stand-ins answering the host requests, and a state call that the
// browser test reads the game through.
#include <emscripten.h>

#include <string>
#include <vector>

#include "DesktopHost.h"
#include "GameDriver.h"
#include "StateDump.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/HostRequest.h"
#include "eng/Engine.h"
#include "eng/ScreenNotes.h"
#include "eng/Web.h"

namespace {

// The host requests as the stand-ins answer them, written down as the
// headless mode's state shows them.
class RecordingHost : public HostBridge {
public:
    void call(const char* name, const char* sig, int arg) override {
        requests.push_back(hostrequest::describe(name, sig, arg));
        stand_in.call(name, sig, arg);
    }
    DesktopHost stand_in;
    std::vector<std::string> requests;
};

// Everything the page keeps: made once, never freed (the page goes first).
struct WebGame {
    RecordingHost host;
    AppDelegate app;
    double started = emscripten_get_now() / 1000.0;
    eng::ScreenNotes screenNotes;    // over the scene, as in the desktop window
    std::vector<std::string> notes;  // what the page itself said so far
    std::string state;               // the last answer of brainvale_state
};

}  // namespace

// The game's state as JSON (the headless mode's dump, and what only the
// page has); the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brainvale_state(WebGame* game) {
    eng::Director* d = eng::Director::getInstance();
    automation::StateInputs in;
    in.time = emscripten_get_now() / 1000.0 - game->started;
    in.host = &game->host.requests;
    automation::Json j = automation::stateJson(in);
    SceneFrame* frame = GameDriver::frame();
    j["built"] = frame && frame->isScheduled("update");  // its deferred build has run
    eng::Size px = d->getView()->getFrameSize();
    j["frameSize"] = automation::Json::array({px.width, px.height});
    j["frames"] = d->getFrameCount();  // the director's, counted while it animates
    j["animating"] = d->isAnimating();
    j["musicPlaying"] = d->getPlatform()->audio().isBackgroundMusicPlaying();
    j["notes"] = game->notes;
    automation::Json shown = automation::Json::array();
    for (const auto& n : game->screenNotes.shown(d->now())) shown.push_back(n.text);
    j["shownNotes"] = shown;
    game->state = j.dump();
    return game->state.c_str();
}

int main() {
    auto* game = new WebGame();
    TradeHelper::setBridge(&game->host);
    game->host.stand_in.setNotes(&game->screenNotes);

    eng::WebOptions opts;
    opts.config = AppDelegate::config();
    opts.perFrame = [game] { game->host.stand_in.deliverDue(); };
    opts.perFrameDue = [game] { return game->host.stand_in.nextDue(); };
    opts.onResize = [](eng::Size) { AppDelegate::refit(); };
    opts.onSaveRefused = [game](const std::string&) {
        const char* text = "Progress cannot be saved in this browser";
        game->notes.push_back(text);
        game->screenNotes.post(text, eng::Director::getInstance()->now());
    };
    opts.notes = &game->screenNotes;
    opts.noteFont = ControlData::kFont;
    int status = eng::runWeb(game->app, std::move(opts));
    if (status != 0) {
        EM_ASM(
            {
                if (Module['engFail'])
                    Module['engFail'](
                        {kind : 'start', detail : 'status ' + $0 + '; the console says why'});
            },
            status);
        return status;
    }
    EM_ASM({ Module['brainvaleGame'] = $0; }, game);
    return 0;
}
