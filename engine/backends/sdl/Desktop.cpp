#include "eng/Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Platform.h"
#include "eng/Runtime.h"
#include "eng/ScreenNotes.h"
#include "eng/Settings.h"
#include "eng/Startup.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRenderer.h"
#include "sdl/WindowCanvas.h"
#include "sdl/WindowKeys.h"
#include "sdl/WindowManager.h"
#include "sdl/WindowPlacement.h"

namespace eng {

namespace {

class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    double wallClock() const override {
        if (frameClock_) return *frameClock_;
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    // A clock moved by whole frames only (a recorded session); until then
    // the system's.
    void setFrameClock(double t) { frameClock_ = t; }
    AudioPlayer& audio() override { return audio_; }
    Graphics& graphics() override { return graphics_; }
    std::string dataDir() const override { return dataDir_; }

private:
    std::string dataDir_;
    std::optional<double> frameClock_;
    SdlGraphics graphics_;
    SdlAudio audio_;
};

bool isOffscreenDriver(const char* name) {
    return name && (!std::strcmp(name, "dummy") || !std::strcmp(name, "offscreen"));
}

bool isSet(const char* var) {
    const char* v = std::getenv(var);
    return v && v[0];
}

// Why no window can open, or empty when one may. Probing X11 and Wayland
// without either makes their client libraries print warnings; answer
// without SDL when nothing can be there.
std::string displayMissing(bool allowOffscreen) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && forced[0]) {
        if (isOffscreenDriver(forced) && !allowOffscreen)
            return std::string("SDL_VIDEODRIVER is \"") + forced + "\", which shows nothing";
        return {};
    }
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return {};
}

std::string sdlFailure(const char* what) {
    std::string why = std::string(what) + ": " + SDL_GetError();
    if (isSet("DISPLAY")) why += std::string(" (DISPLAY is ") + std::getenv("DISPLAY") + ")";
    return why;
}

// The usable area of every display, the first display first.
std::vector<window::Box> usableAreas() {
    std::vector<window::Box> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

void setIcon(SDL_Window* win, const std::string& iconPath) {
    if (iconPath.empty()) return;
    auto full = Assets::resolve(iconPath);
    if (!full) return;
    if (SDL_Surface* icon = IMG_Load(full->c_str())) {
        SDL_SetWindowIcon(win, icon);
        SDL_FreeSurface(icon);
    }
}

// The window's inner box in screen coordinates.
window::Box innerBox(SDL_Window* win) {
    window::Box b;
    SDL_GetWindowPosition(win, &b.x, &b.y);
    SDL_GetWindowSize(win, &b.w, &b.h);
    return b;
}

// The box as a new window is placed at: window managers put the frame,
// title bar and all, where the window is asked to be, while SDL says where
// its inside is; without the frame a window would creep down at each start.
window::Box placedBox(SDL_Window* win) {
    window::Box b = innerBox(win);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(win, &top, &left, nullptr, nullptr) == 0) {
        b.x -= left;
        b.y -= top;
    }
    return b;
}

// The events that reach the game, kept in order until their frame.
bool reachesGame(const SDL_Event& e) {
    if (isTouchEvent(e.type)) return true;
    switch (e.type) {
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

// A move that the next event of the queue moves on from (the same finger,
// or the mouse again): only the later one need reach the game.
bool overtaken(const SDL_Event& e, const SDL_Event& next) {
    if (e.type == SDL_MOUSEMOTION) return next.type == SDL_MOUSEMOTION;
    return e.type == SDL_FINGERMOTION && next.type == SDL_FINGERMOTION &&
           e.tfinger.fingerId == next.tfinger.fingerId;
}

// The back key as an event of its own, queued with those that reach the
// game.
constexpr Uint32 kBackKey = SDL_USEREVENT + 0x4271;
// A task was posted to the main thread (it only wakes the loop).
constexpr Uint32 kWakeEvent = SDL_USEREVENT + 0x4272;

// The name of the GL that `r` draws with, when it draws with one that
// rasterises on the CPU (a machine without a GPU: Mesa's llvmpipe,
// softpipe or swrast, SwiftShader); empty otherwise.
std::string glOnCpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6))
        return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return {};
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
        if (std::strstr(name, cpu)) return name;
    return {};
}

// The window's renderer: the GPU's; without a GPU, SDL's own software
// renderer. A GL that rasterises on the CPU draws every frame whole (its
// back buffer keeps nothing), while the software renderer's window surface
// keeps its pixels, so a frame repaints only what changed: a still
// screen's clock ticking costs a rectangle, not a frame. An X server with
// no way to a GPU is known before any GL is loaded (which would cost some
// 70 MB and a tenth of a second); otherwise the GL is asked what it is.
// SDL_RENDER_DRIVER chooses otherwise.
SDL_Renderer* createRenderer(SDL_Window* win) {
    std::string why;
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        if (withoutGpu(win)) {
            why = "the X server offers no GPU";
        } else {
            SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
            if (!r) return SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
            const std::string gl = glOnCpu(r);
            if (gl.empty()) return r;
            SDL_DestroyRenderer(r);
            why = "the GL (" + gl + ") draws on the CPU";
        }
    }
    if (!why.empty()) {
        // The window surface in plain memory too, not a texture of a GL.
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE)) {
            logDebug("window: SDL's software renderer, as %s", why.c_str());
            return r;
        }
    }
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    return r ? r : SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
}

// A closed terminal (SIGHUP) ends the game as SIGTERM and SIGINT do, which
// SDL turns into a quit: the game is saved and the window's place kept.
// The disposition before is put back when this goes.
class HangUpAsTerminate {
public:
    HangUpAsTerminate() {
        struct sigaction act {};
        act.sa_handler = [](int) { ::raise(SIGTERM); };
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESTART;
        installed_ = ::sigaction(SIGHUP, &act, &before_) == 0;
    }
    ~HangUpAsTerminate() {
        if (installed_) ::sigaction(SIGHUP, &before_, nullptr);
    }
    HangUpAsTerminate(const HangUpAsTerminate&) = delete;
    HangUpAsTerminate& operator=(const HangUpAsTerminate&) = delete;

private:
    struct sigaction before_ {};
    bool installed_ = false;
};

// Says why there is no display (through the options' hook, or on stderr);
// the status the program then ends with.
int noDisplay(const DesktopOptions& opts, const std::string& why) {
    if (opts.onNoDisplay)
        opts.onNoDisplay(why);
    else
        std::fprintf(stderr, "no display: %s\n", why.c_str());
    return 1;
}

// SDL's video on a display that shows something, and the options' check
// before any window; 0, or the status to end with (SDL closed again).
int openVideo(const DesktopOptions& opts) {
    if (std::string why = displayMissing(opts.allowOffscreenVideo); !why.empty())
        return noDisplay(opts, why);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return noDisplay(opts, sdlFailure("SDL cannot open it"));
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (isOffscreenDriver(driver) && !opts.allowOffscreenVideo)) {
        SDL_Quit();
        return noDisplay(opts, std::string("SDL's video driver is \"") + (driver ? driver : "") +
                                   "\", which shows nothing");
    }
    if (opts.beforeWindow) {
        if (int status = opts.beforeWindow()) {
            SDL_Quit();
            return status;
        }
    }
    return 0;
}

// The game's window: where it opens (the remembered place, or the first
// window's), fullscreen with or without a window manager, and the place
// kept for the next start.
class GameWindow {
public:
    GameWindow(const DesktopOptions& opts, std::string placementFile)
        : opts_(opts), placementFile_(std::move(placementFile)) {}
    ~GameWindow() {
        if (sdlr) SDL_DestroyRenderer(sdlr);
        if (win) SDL_DestroyWindow(win);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens it hidden with a renderer, then fullscreen if it was, and
    // shows it; empty, or why no window opens.
    std::string open() {
        const std::vector<window::Box> displays = usableAreas();
        const Size design = opts_.config.designSize;
        const window::Box firstDisplay = displays.empty()
                                             ? window::Box{0, 0, static_cast<int>(design.width / 2),
                                                           static_cast<int>(design.height / 2)}
                                             : displays.front();
        const std::optional<window::Placement> remembered = window::load(placementFile_);
        const window::Box box = remembered ? window::restore(remembered->box, displays, design)
                                           : window::firstWindow(firstDisplay, design);
        win = SDL_CreateWindow(opts_.config.name.c_str(), box.x, box.y, box.w, box.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!win) return sdlFailure("no window opens");
        const window::Box least = window::minimumSize(design, firstDisplay);
        SDL_SetWindowMinimumSize(win, least.w, least.h);
        sdlr = createRenderer(win);
        if (!sdlr) return sdlFailure("no renderer for the window");
        windowed_ = box;
        bare_ = withoutWindowManager(win);
        if (remembered && remembered->fullscreen) setFullscreen(true);
        SDL_ShowWindow(win);
        return {};
    }

    bool isFullscreen() const {
        return covering_ || (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    void toggleFullscreen() {
        const bool on = !isFullscreen();
        logDebug("window: fullscreen %s%s", on ? "on" : "off",
                 bare_ ? " (no window manager: the window covers the display)" : "");
        if (on) windowed_ = placedBox(win);
        setFullscreen(on);
    }
    // The box to go back to: what the window moves or is resized to
    // while not fullscreen (an event that is already out of date, as
    // the one of the fullscreen just left, says nothing).
    void keepWindowed(const SDL_WindowEvent& w) {
        if (isFullscreen()) return;
        const window::Box now = innerBox(win);
        if ((w.event == SDL_WINDOWEVENT_MOVED && w.data1 == now.x && w.data2 == now.y) ||
            (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && w.data1 == now.w && w.data2 == now.h))
            windowed_ = placedBox(win);
    }
    void keepPlacement() {
        if (!isFullscreen()) windowed_ = placedBox(win);
        if (std::string why =
                window::save(placementFile_, window::Placement{windowed_, isFullscreen()});
            !why.empty())
            log("window: its size and place cannot be kept for the next start: %s", why.c_str());
    }

    SDL_Window* win = nullptr;
    SDL_Renderer* sdlr = nullptr;  // null where a canvas of our own draws

private:
    // Without a window manager fullscreen is a borderless window over the
    // display (`covering_`); with one, the manager's own fullscreen.
    void setFullscreen(bool on) {
        if (!bare_) {
            SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            return;
        }
        covering_ = on;
        SDL_Rect whole{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(win));
        if (on && SDL_GetDisplayBounds(display, &whole) == 0) {
            SDL_SetWindowBordered(win, SDL_FALSE);
            SDL_SetWindowPosition(win, whole.x, whole.y);
            SDL_SetWindowSize(win, whole.w, whole.h);
        } else {
            covering_ = false;
            SDL_SetWindowSize(win, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(win, windowed_.x, windowed_.y);
            SDL_SetWindowBordered(win, SDL_TRUE);
        }
    }

    const DesktopOptions& opts_;
    const std::string placementFile_;
    window::Box windowed_{};  // the windowed box to go back to, and to remember
    bool bare_ = false;       // no window manager runs
    bool covering_ = false;
};

// In place of SDL's software renderer on the window, a canvas of our own
// (the renderer's fast paths need RGBA32).
std::unique_ptr<WindowCanvas> canvasInPlaceOfSoftware(GameWindow& w) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w.sdlr, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    SDL_DestroyRenderer(w.sdlr);
    std::unique_ptr<WindowCanvas> canvas = WindowCanvas::create(w.win);
    w.sdlr = canvas ? nullptr : SDL_CreateRenderer(w.win, -1, SDL_RENDERER_SOFTWARE);
    return canvas;
}

// The game in the window: launched, fed the window's events and stepped
// on the loop's clock until it quits, then saved.
class WindowSession {
public:
    WindowSession(const DesktopOptions& opts, GameWindow& window, const std::string& dataDir)
        : opts_(opts),
          window_(window),
          platform_(std::make_unique<DesktopPlatform>(dataDir)),
          canvas_(canvasInPlaceOfSoftware(window)),
          windowRenderer_(canvas_ ? nullptr : std::make_unique<SdlRenderer>(window.sdlr)),
          renderer_(canvas_ ? canvas_->renderer() : *windowRenderer_),
          runtime_(opts.config, *platform_, frameSize(), opts.assetRoot),
          recorder_(opts.recorder),
          displayWait_(window.win) {
        setIcon(window.win, opts.iconPath);
        if (auto full = opts.noteFont.empty() ? std::nullopt : Assets::resolve(opts.noteFont))
            noteFont_ = *full;
        freq_ = SDL_GetPerformanceFrequency();
        startTicks_ = lastTick_ = SDL_GetPerformanceCounter();
        // A recorded session's clock: its start, then start + frames x
        // interval, moved as the headless backend moves its own.
        startClock_ = platform_->wallClock();
        if (recorder_) platform_->setFrameClock(startClock_);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // 0 once launched, or the status to end with.
    int launch(Application& app) {
        switch (runtime_.launch(app)) {
            case Runtime::Launch::Launched:
                if (recorder_) recorder_->started(startClock_, d_->getView()->getFrameSize());
                return 0;
            case Runtime::Launch::DataFolderRefused:
                return 2;  // the folder is another process's; the log said so
            case Runtime::Launch::NotLaunched:
                log("the application did not launch");
                return 1;
        }
        return 1;
    }

    // Until the window closes or the player quits.
    void run() {
        drawNotesOver();
        // A task posted from another thread wakes the loop.
        d_->setWakeUp([this] {
            SDL_Event wake{};
            wake.type = kWakeEvent;
            SDL_PushEvent(&wake);
            displayWait_.wake();
        });
        for (;;) {
            double interval = d_->getAnimationInterval();
            if (interval <= 0) interval = opts_.config.frameInterval;
            const int waitMs = toWait(interval);
            bool quit = false;
            const bool handled = readEvents(waitMs, quit);
            if (quit) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (recorder_)
                runRecordedFrames(now, interval);
            else
                runDueFrame(now, interval, handled);
            // An expose or a resize repaints even while stopped, with the
            // clock still (a frame that presented has cleared it).
            if (d_->needsRedraw()) d_->present(renderer_);
        }
    }

    // The loop's hooks go; a launched game is told it quits, and saved.
    void close(int status) {
        d_->setOverlay(nullptr);
        d_->setWakeUp(nullptr);
        if (opts_.onQuit && status == 0) opts_.onQuit();
        Settings::getInstance()->flush();
        if (status == 0) window_.keepPlacement();
    }

private:
    Size frameSize() const {
        int w = 0, h = 0;
        if (canvas_)
            w = canvas_->width(), h = canvas_->height();
        else
            SDL_GetRendererOutputSize(window_.sdlr, &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }
    std::pair<int, int> windowSize() const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_.win, &w, &h);
        return std::pair{w, h};
    }
    double seconds(Uint64 ticks) const {
        return static_cast<double>(ticks) / static_cast<double>(freq_);
    }

    void drawNotesOver() {
        if (!opts_.notes) return;
        d_->setOverlay([this](Renderer& r) {
            opts_.notes->draw(r, platform_->graphics(), *d_->getView(), noteFont_, d_->now());
        });
    }

    // Ticks fall on a grid of the animation interval (50 ms while
    // stopped). A tick with nothing to do (no action running, no
    // schedule or answer due) is slept through: the loop sleeps until
    // the tick at which something is, or an event, whichever comes
    // first, and the frame then steps the time slept in one. A recorded
    // session runs whole frames counted from its start.
    // Milliseconds to wait for an event; -1: until one comes.
    int toWait(double& interval) {
        double left;
        if (recorder_) {
            const double next = static_cast<double>(framesRun_ + 1) * interval + dropped_;
            left = next - seconds(SDL_GetPerformanceCounter() - startTicks_);
            if (!d_->isAnimating()) left = std::max(left, 0.05);
        } else {
            if (!d_->isAnimating()) interval = std::max(interval, 0.05);
            due_ = std::min(due_, interval);
            const double since = seconds(SDL_GetPerformanceCounter() - lastTick_);
            const double need = workIn(since);
            wake_ = due_;
            if (need > due_)
                wake_ = std::isinf(need)
                            ? need
                            : due_ + interval * std::ceil((need - due_) / interval - 1e-6);
            left = wake_ - since;
        }
        return std::isinf(left) ? -1
               : left > 0       ? static_cast<int>(std::ceil(std::min(left, 3600.0) * 1000.0))
                                : 0;
    }

    // Seconds from the last frame (`since` ago) until one has work: the
    // director's schedules and actions or posted tasks, the host's
    // answers, the notes' fading.
    double workIn(double since) const {
        double in = d_->timeUntilDue();
        const double now = d_->now();
        if (opts_.perFrameDue) in = std::min(in, opts_.perFrameDue() - now + since);
        if (opts_.notes && d_->isAnimating())
            in = std::min(in, opts_.notes->nextChange(now) + since);
        return in;
    }

    // Waits up to `waitMs` for the first event, then takes every one
    // there is: the window's own keys and device resets at once, what
    // reaches the game into the queue. True when something is to show at
    // once.
    bool readEvents(int waitMs, bool& quit) {
        if (waitMs != 0 && !waitQuietly(waitMs)) return false;
        bool handled = false;
        SDL_Event e;
        int got = waitMs != 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e);
        lastPump_ = SDL_GetTicks64();
        if (got) lastEvent_ = lastPump_;
        for (; got && !quit; got = SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                quit = true;
            } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                switch (windowKey(e.key)) {
                    case WindowKey::Back: {
                        SDL_Event back{};
                        back.type = kBackKey;
                        queued_.push_back(back);
                        handled = true;
                        break;
                    }
                    case WindowKey::ToggleFullscreen:
                        window_.toggleFullscreen();
                        break;
                    case WindowKey::Quit:
                        quit = true;
                        break;
                    case WindowKey::None:
                        break;
                }
            } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                renderer_.forgetTextures();  // uploaded again on next use
                d_->setNeedsRedraw();
            } else {
                if (e.type == SDL_WINDOWEVENT) {
                    window_.keepWindowed(e.window);
                    // Without a compositor what was covered is gone.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) d_->setNeedsRedraw();
                }
                if (reachesGame(e)) {
                    queued_.push_back(e);
                    handled = true;
                }
            }
        }
        return handled;
    }

    // A still screen's wait, on the X connection itself rather than in
    // SDL's event pump. False when nothing came within `waitMs`: the tick
    // is due and SDL is not called. True when SDL takes over: at once
    // (`waitMs` set to 0) when something came, else for the whole wait.
    // SDL still pumps once a second (its screensaver reset, a signal's quit
    // that came outside the wait) and for half a second after any event (a
    // focus change it settles 200 ms late).
    bool waitQuietly(int& waitMs) {
        if (!displayWait_.usable() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        const Uint64 now = SDL_GetTicks64();
        const Uint64 pumpBy = lastPump_ + 1000;
        if (now >= pumpBy || now < lastEvent_ + 500) return true;
        // A wait that reaches the pump's time is SDL's whole.
        if (waitMs >= 0 && now + static_cast<Uint64>(waitMs) >= pumpBy) return true;
        if (displayWait_.wait(waitMs >= 0 ? waitMs : static_cast<int>(pumpBy - now))) {
            waitMs = 0;  // take it at once
            return true;
        }
        return waitMs < 0;  // a wait without end goes on in SDL's
    }

    // Whole frames for the time gone by; a long stall (a dragged window, a
    // debugger) slows the game rather than rushing it, except in the
    // background, where the clock must keep up.
    void runRecordedFrames(Uint64 now, double interval) {
        auto dueFrames = static_cast<long long>((seconds(now - startTicks_) - dropped_) / interval);
        if (d_->isAnimating() && dueFrames - framesRun_ > 10) {
            dropped_ += static_cast<double>(dueFrames - framesRun_ - 10) * interval;
            dueFrames = framesRun_ + 10;
        }
        for (; framesRun_ < dueFrames; ++framesRun_) {
            const double clock = startClock_ + static_cast<double>(framesRun_ + 1) * interval;
            recordedFrame(interval, framesRun_ + 1 == dueFrames, clock);
        }
    }

    // One frame of the game on a recorded session's clock, presented
    // when `draw` (and only what changed). The host's answers and the
    // input come first, at the clock the last frame left.
    void recordedFrame(double dt, bool draw, double clock) {
        if (opts_.perFrame) opts_.perFrame();
        applyQueued();
        platform_->setFrameClock(clock);
        d_->mainLoop(static_cast<float>(dt), d_->isAnimating() && draw ? &renderer_ : nullptr);
        recorder_->frame();
    }

    // The tick slept until, once it has come; input shows at once, not at
    // the next tick.
    void runDueFrame(Uint64 now, double interval, bool handled) {
        applyQueued();
        const double since = seconds(now - lastTick_);
        if (since + 0.0005 >= wake_) {
            // A long stall must not fast-forward the game by seconds in
            // one frame: a quarter of a second past the tick slept until
            // at most.
            const double dt = std::min(since, wake_ + 0.25 - interval);
            lastTick_ = now;
            // The next tick keeps to the grid, unless this one was late by
            // more than a whole interval.
            due_ = since - wake_ < interval ? interval - (since - wake_) : interval;
            if (opts_.perFrame) opts_.perFrame();
            // Presents only what changed; nothing at all on a still screen.
            d_->mainLoop(static_cast<float>(dt), d_->isAnimating() ? &renderer_ : nullptr);
        } else if (handled && d_->isAnimating()) {
            d_->present(renderer_);
        }
    }

    // Hands the queue to the game: all of it, or with a recorder up to
    // and with the first touch, back key or wheel turn.
    void applyQueued() {
        while (!queued_.empty()) {
            SDL_Event e = queued_.front();
            queued_.pop_front();
            if (recorder_ && !queued_.empty() && overtaken(e, queued_.front())) continue;
            if (apply(e) && recorder_) return;
        }
    }

    // Hands one queued event to the game; true when it was a touch, the
    // back key or a wheel turn.
    bool apply(const SDL_Event& e) {
        switch (e.type) {
            case SDL_WINDOWEVENT:
                windowChanged(e.window);
                return false;
            case SDL_MOUSEWHEEL: {
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                Vec2 notches(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
                auto [ww, wh] = windowSize();
                Vec2 world =
                    windowToWorld(*d_->getView(), ww, wh, static_cast<float>(e.wheel.mouseX),
                                  static_cast<float>(e.wheel.mouseY));
                if (recorder_) world = recorder_->wheel(world, notches);
                d_->getEventDispatcher()->wheelTurned(world, notches);
                return true;
            }
            default:
                break;
        }
        if (e.type == kBackKey) {
            if (recorder_) recorder_->back();
            d_->getEventDispatcher()->keyReleased(KeyCode::Back);
            return true;
        }
        auto [ww, wh] = windowSize();
        std::optional<TouchEvent> t = touches_.read(e, *d_->getView(), ww, wh);
        if (!t) return false;
        Vec2 world = recorder_ ? recorder_->touch(t->phase, t->id, t->world) : t->world;
        d_->getEventDispatcher()->touch(t->phase, t->id, world);
        return true;
    }

    void windowChanged(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                resized();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                updateBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                updateBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                updateBackground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                updateBackground();
                break;
            default:
                break;
        }
    }

    void updateBackground() {
        bool bg = minimized_ || !focused_;
        if (bg == background_) return;
        background_ = bg;
        if (bg) {
            if (recorder_) recorder_->background();
            runtime_.enterBackground();
            touches_.forgetMouse();
        } else {
            if (recorder_) recorder_->foreground();
            runtime_.enterForeground();
        }
    }

    void resized() {
        d_->setNeedsRedraw();
        if (canvas_) canvas_->fit();
        Size px = frameSize();
        View* v = d_->getView();
        if (v->getFrameSize().width == px.width && v->getFrameSize().height == px.height) return;
        v->setFrameSize(px);
        // The view fits its design to the new frame by itself.
        if (opts_.onResize) opts_.onResize(px);
        if (recorder_) recorder_->resized(px);
    }

    const DesktopOptions& opts_;
    GameWindow& window_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<WindowCanvas> canvas_;
    std::unique_ptr<SdlRenderer> windowRenderer_;
    SdlRenderer& renderer_;
    Runtime runtime_;
    std::string noteFont_;
    SessionRecorder* recorder_;
    Uint64 freq_ = 1;
    Uint64 startTicks_ = 0;
    double startClock_ = 0;
    Director* d_ = Director::getInstance();
    SdlTouchInput touches_;
    bool minimized_ = false, focused_ = true, background_ = false;
    std::deque<SDL_Event> queued_;

    Uint64 lastTick_ = 0;
    DisplayWait displayWait_;
    Uint64 lastPump_ = 0;   // SDL_GetTicks64 of SDL's last event pump
    Uint64 lastEvent_ = 0;  // ... and of the last that brought an event
    double due_ = 0;        // seconds after lastTick_: the next tick of the grid
    double wake_ = 0;       // seconds after lastTick_: the tick slept until
    long long framesRun_ = 0;
    double dropped_ = 0;  // seconds a recorded session fell behind and let go
};

}  // namespace

int runDesktop(Application& app, const DesktopOptions& opts) {
    if (int status = openVideo(opts)) return status;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const HangUpAsTerminate hangUp;
    const std::string dataDir =
        opts.dataDir.empty() ? userDataDir(opts.config.dataFolderName) : opts.dataDir;
    int status = 0;
    std::string noWindow;
    {
        GameWindow window(opts, dataDir + "/window.txt");
        noWindow = window.open();
        if (noWindow.empty()) {
            WindowSession session(opts, window, dataDir);
            status = session.launch(app);
            if (status == 0) session.run();
            session.close(status);
        }
    }
    SDL_Quit();
    return noWindow.empty() ? status : noDisplay(opts, noWindow);
}

}  // namespace eng
