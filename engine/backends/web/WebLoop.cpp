#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Runtime.h"
#include "eng/Scene.h"
#include "eng/ScreenNotes.h"
#include "eng/Settings.h"
#include "eng/Web.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRenderer.h"
#include "web/WebStorage.h"

namespace eng {

std::string webDataDir(const AppConfig& config) {
    return std::string(web::kSaveRoot) + "/" + config.dataFolderName;
}

namespace {

// The loader's packs, as the application asks for them.
class WebAssets : public AssetSource {
public:
    bool ready(const std::string& relPath) override { return web::assetReady(relPath); }
    void fetch(const std::string& relPath) override { web::fetchAsset(relPath); }
};

// SDL's audio, with music that waits for its file: the loader fetches it
// first, and it starts when it is here (as a stream that still buffers, it
// counts as playing meanwhile). An effect not here yet is fetched, not
// played. The device opens in the frame after the first one (a slow phone
// spent 50 ms making the browser's audio context, before anything showed),
// or at the first sound asked for before that.
class WebAudio : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string& relPath, bool loop) override {
        if (!Assets::ready(relPath)) {
            if (waiting_ != relPath && sdl_) sdl_->stopBackgroundMusic();
            waiting_ = relPath;
            loop_ = loop;
            Assets::fetch(relPath);
            return;
        }
        waiting_.clear();
        sdl().playBackgroundMusic(relPath, loop);
    }
    void stopBackgroundMusic(bool releaseData = false) override {
        waiting_.clear();
        if (sdl_) sdl_->stopBackgroundMusic(releaseData);
    }
    bool isBackgroundMusicPlaying() const override {
        return !waiting_.empty() || (sdl_ && sdl_->isBackgroundMusicPlaying());
    }
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override {
        if (!Assets::ready(relPath)) {
            Assets::fetch(relPath);
            return 0;
        }
        return sdl().playEffect(relPath, loop, pitch, pan, gain);
    }
    void stopAllEffects() override {
        if (sdl_) sdl_->stopAllEffects();
    }

    void open() { sdl(); }
    bool isOpen() const { return sdl_.has_value(); }
    // Once a frame: the music that waited, if it has come.
    void poll() {
        if (waiting_.empty() || !Assets::ready(waiting_)) return;
        const std::string path = std::move(waiting_);
        waiting_.clear();
        sdl().playBackgroundMusic(path, loop_);
    }

private:
    SdlAudio& sdl() {
        if (!sdl_) sdl_.emplace();
        return *sdl_;
    }

    std::optional<SdlAudio>
        sdl_;  // starts suspended; the browser lets it play after the first tap or key
    std::string waiting_;
    bool loop_ = true;
};

class WebPlatform : public Platform {
public:
    explicit WebPlatform(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    double wallClock() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    AudioPlayer& audio() override { return audio_; }
    Graphics& graphics() override { return graphics_; }
    std::string dataDir() const override { return dataDir_; }
    WebAudio& webAudio() { return audio_; }

private:
    std::string dataDir_;
    SdlGraphics graphics_;
    WebAudio audio_;
};

// The running application. Made once and kept for the life of the page:
// the browser calls frame() until the tab goes.
class WebLoop {
public:
    WebLoop(WebOptions opts, SDL_Window* win, SDL_Renderer* sdlr)
        : opts_(std::move(opts)),
          win_(win),
          sdlr_(sdlr),
          platform_(std::make_unique<WebPlatform>(webDataDir(opts_.config))),
          renderer_(sdlr),
          runtime_(opts_.config, *platform_, frameSize(), opts_.assetRoot) {}

    Runtime& runtime() { return runtime_; }
    WebAssets& assets() { return assets_; }

    void start() {
        if (opts_.notes) {
            if (auto full = opts_.noteFont.empty() ? std::nullopt : Assets::resolve(opts_.noteFont))
                noteFont_ = *full;
            Director* d = Director::getInstance();
            d->setOverlay([this, d](Renderer& r) {
                opts_.notes->draw(r, platform_->graphics(), *d->getView(), noteFont_, d->now());
            });
        }
        SDL_AddEventWatch(&WebLoop::watch, this);
        last_ = grid_ = wake_ = seconds();
        savedFlushes_ = Settings::getInstance()->flushCount();
        emscripten_set_main_loop_arg(&WebLoop::frameThunk, this, 0, 0);
    }

private:
    // After a crash (the page stopped the game) no frame runs again, though
    // a timer or an event would start the loop.
    static void frameThunk(void* self) {
        if (web::stopped()) {
            emscripten_pause_main_loop();
            return;
        }
        static_cast<WebLoop*>(self)->frame();
    }

    // Runs as SDL queues the event, from the browser's own event handler:
    // the frames are stopped while the tab is hidden, so only here can the
    // tab coming back start them again.
    // The same for a loop asleep until its next tick: any event wakes it.
    static int watch(void* self, SDL_Event* e) {
        auto* loop = static_cast<WebLoop*>(self);
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN &&
            loop->paused_) {
            loop->paused_ = false;
            emscripten_resume_main_loop();
        }
        if (loop->asleep_ && !loop->paused_) loop->wakeUp();
        return 1;
    }

    static void timerThunk(void* self) {
        auto* loop = static_cast<WebLoop*>(self);
        loop->timer_ = 0;
        if (loop->asleep_) loop->wakeUp();
    }

    void wakeUp() {
        asleep_ = false;
        if (timer_) emscripten_clear_timeout(timer_);
        timer_ = 0;
        emscripten_resume_main_loop();
    }

    // The tick to run the next frame at: the next of the grid, or the one
    // at which something is due (schedules and actions, the host's
    // answers, the notes' fading); the ticks between change nothing.
    void plan(double interval) {
        Director* d = Director::getInstance();
        const double now = seconds();
        double need = d->timeUntilDue();
        const double clock = d->now();
        if (opts_.perFrameDue) need = std::min(need, opts_.perFrameDue() - clock + (now - last_));
        if (opts_.notes) need = std::min(need, opts_.notes->nextChange(clock) + (now - last_));
        if (!platform_->webAudio().isOpen()) need = 0;  // the next tick opens it
        const double at = last_ + need;
        wake_ = grid_;
        if (at > grid_)
            wake_ = std::isinf(need) ? need
                                     : grid_ + interval * std::ceil((at - grid_) / interval - 1e-6);
    }

    // Stops asking for animation frames until the tick planned (or an
    // event), when that is more than a frame and a half away.
    void sleepIfIdle(double interval) {
        if (!Director::getInstance()->isAnimating()) return;
        const double left = wake_ - seconds();
        if (left < 1.5 * interval) return;
        asleep_ = true;
        emscripten_pause_main_loop();
        // A little early: the animation frame after the timer runs the tick.
        if (!std::isinf(left))
            timer_ = emscripten_set_timeout(&WebLoop::timerThunk, (left - 0.004) * 1000, this);
    }

    static double seconds() { return emscripten_get_now() / 1000.0; }

    Size frameSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlr_, &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }

    void resized() {
        Size px = frameSize();
        View* v = Director::getInstance()->getView();
        if (px.width <= 0 || px.height <= 0 || px == v->getFrameSize()) return;
        v->setFrameSize(px);
        // The view fits its design to the new frame by itself.
        if (opts_.onResize) opts_.onResize(px);
        Director::getInstance()->setNeedsRedraw();
    }

    void setHidden(bool hidden) {
        if (hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) {
            runtime_.enterBackground();
            touches_.forgetMouse();
        } else {
            runtime_.enterForeground();
            last_ = grid_ = wake_ = seconds();  // the hidden time is not one long frame
        }
    }

    void handle(const SDL_Event& e) {
        Director* d = Director::getInstance();
        EventDispatcher* ev = d->getEventDispatcher();
        switch (e.type) {
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        resized();
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        setHidden(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        setHidden(false);
                        break;
                    default:  // a tab that lost focus is still seen: it plays on
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(win_, &ww, &wh);
                touches_.handle(e, *ev, *d->getView(), ww, wh);
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_.forgetTextures();  // the WebGL context was lost; uploaded again
                d->setNeedsRedraw();
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    ev->keyReleased(KeyCode::Back);
                break;
            default:
                break;
        }
    }

    void frame() {
        SDL_Event e;
        bool handled = false;
        while (SDL_PollEvent(&e)) {
            handle(e);
            handled = true;
        }
        if (shown_) platform_->webAudio().open();
        platform_->webAudio().poll();
        Director* d = Director::getInstance();
        double interval = d->getAnimationInterval();
        if (interval <= 0) interval = opts_.config.frameInterval;
        // Input may have started something: due at the next tick.
        plan(interval);
        // Input shows on this animation frame, not at the next tick.
        if (!hidden_ && !step(interval) && handled && d->isAnimating()) d->present(renderer_);
        save();
        tellPage();
        if (hidden_ && !paused_) {
            paused_ = true;
            emscripten_pause_main_loop();
        }
        if (!hidden_) {
            plan(interval);
            sleepIfIdle(interval);
        }
    }

    // One director frame when its interval is due (true when it ran).
    // Animation frames come at the display's rate; the due time moves by
    // whole intervals, so 40 frames a second on a 60 Hz display alternate
    // one and two refreshes. A frame that changed nothing draws nothing,
    // and the canvas keeps showing the last one.
    bool step(double interval) {
        Director* d = Director::getInstance();
        const double now = seconds();
        // A refresh early by a fraction of a millisecond is this frame's.
        if (now < wake_ - 0.002) return false;
        grid_ = std::max(wake_ + interval, now - interval);

        if (opts_.perFrame) opts_.perFrame();
        // A stalled tab must not fast-forward the game by seconds in one
        // frame: a quarter of a second past the tick planned at most.
        double dt = std::min(now - last_, wake_ - last_ + 0.25 - interval);
        // Until the first screen's packs are all here, the game's clock
        // runs only up to the next thing due (which may draw from them),
        // and stands there.
        if (!web::startHere()) dt = std::max(0.0, std::min(dt, d->timeUntilDue() - 0.001));
        last_ = now;
        d->mainLoop(static_cast<float>(dt), d->isAnimating() ? &renderer_ : nullptr);
        return true;
    }

    // The first frame on the canvas, and whether the scene uses the back key.
    void tellPage() {
        Director* d = Director::getInstance();
        if (!shown_ && d->getPresentCount() > 0) {
            shown_ = true;
            web::firstFrameShown();
        }
        Scene* s = d->getRunningScene();
        const bool used = !(s && s->backLeavesApp());
        if (used != backUsed_) {
            backUsed_ = used;
            web::backUsed(used);
        }
    }

    // Every flush of the settings store goes on to IndexedDB.
    void save() {
        const std::uint64_t flushes = Settings::getInstance()->flushCount();
        if (flushes != savedFlushes_) {
            savedFlushes_ = flushes;
            web::writeBack();
        }
        if (refusalTold_) return;
        std::string why = web::refusal();
        if (why.empty()) return;
        refusalTold_ = true;
        log("settings: the browser does not keep the saved game (%s); playing on without it",
            why.c_str());
        if (opts_.onSaveRefused) opts_.onSaveRefused(why);
    }

    WebOptions opts_;
    SDL_Window* win_;
    SDL_Renderer* sdlr_;
    std::unique_ptr<WebPlatform> platform_;
    SdlRenderer renderer_;
    SdlTouchInput touches_;
    std::string noteFont_;  // full path
    WebAssets assets_;
    // Last: it goes first, releasing every scene while the rest is here.
    Runtime runtime_;
    // The last director frame, the next tick of the grid, the tick the
    // next frame runs at (the grid's, or a later one when nothing is due).
    double last_ = 0, grid_ = 0, wake_ = 0;
    bool hidden_ = false, paused_ = false;
    bool asleep_ = false;  // no animation frames until wake_ or an event
    long timer_ = 0;
    bool shown_ = false, backUsed_ = false;
    std::uint64_t savedFlushes_ = 0;
    bool refusalTold_ = false;
};

}  // namespace

int runWeb(Application& app, WebOptions opts) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("web: cannot start SDL video (%s)", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The page's style sizes the canvas (the whole tab); SDL takes that size,
    // in device pixels, and follows it. A window for GL at once: the
    // renderer would make it again.
    const int w = static_cast<int>(opts.config.designSize.width / 2);
    const int h = static_cast<int>(opts.config.designSize.height / 2);
    SDL_Window* win =
        SDL_CreateWindow(opts.config.name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!win) {
        log("web: no canvas (%s)", SDL_GetError());
        return 1;
    }
    SDL_Renderer* sdlr = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlr) sdlr = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlr) {
        log("web: no renderer (%s)", SDL_GetError());
        return 1;
    }
    web::installPageHooks();

    // Kept for the life of the page: the browser calls its frames.
    auto* loop = new WebLoop(std::move(opts), win, sdlr);
    Assets::setSource(&loop->assets());
    switch (loop->runtime().launch(app)) {
        case Runtime::Launch::Launched:
            break;
        case Runtime::Launch::DataFolderRefused:
            return 2;  // the log said why
        case Runtime::Launch::NotLaunched:
            log("the application did not launch");
            return 3;
    }
    loop->start();
    return 0;
}

}  // namespace eng
