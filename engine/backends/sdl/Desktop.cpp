#include "eng/Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pwd.h>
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
#include "sdl/SdlAudio.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRenderer.h"
#include "sdl/WindowCanvas.h"
#include "sdl/WindowKeys.h"
#include "sdl/WindowManager.h"
#include "sdl/WindowPlacement.h"

namespace eng {

std::string userDataDir(const std::string& folderName) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;  // relative values are invalid by the XDG rules
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/" + folderName;
}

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

}  // namespace

int runDesktop(Application& app, const DesktopOptions& opts) {
    auto noDisplay = [&opts](const std::string& why) {
        if (opts.onNoDisplay)
            opts.onNoDisplay(why);
        else
            std::fprintf(stderr, "no display: %s\n", why.c_str());
        return 1;
    };
    if (std::string why = displayMissing(opts.allowOffscreenVideo); !why.empty())
        return noDisplay(why);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return noDisplay(sdlFailure("SDL cannot open it"));
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (isOffscreenDriver(driver) && !opts.allowOffscreenVideo)) {
        SDL_Quit();
        return noDisplay(std::string("SDL's video driver is \"") + (driver ? driver : "") +
                         "\", which shows nothing");
    }
    if (opts.beforeWindow) {
        if (int status = opts.beforeWindow()) {
            SDL_Quit();
            return status;
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const HangUpAsTerminate hangUp;

    const std::string dataDir =
        opts.dataDir.empty() ? userDataDir(opts.config.dataFolderName) : opts.dataDir;
    const std::string placementFile = dataDir + "/window.txt";
    const std::vector<window::Box> displays = usableAreas();
    const window::Box firstDisplay =
        displays.empty() ? window::Box{0, 0, static_cast<int>(opts.config.designSize.width / 2),
                                       static_cast<int>(opts.config.designSize.height / 2)}
                         : displays.front();
    const std::optional<window::Placement> remembered = window::load(placementFile);
    const window::Box box = remembered
                                ? window::restore(remembered->box, displays, opts.config.designSize)
                                : window::firstWindow(firstDisplay, opts.config.designSize);
    SDL_Window* win = SDL_CreateWindow(opts.config.name.c_str(), box.x, box.y, box.w, box.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!win) {
        std::string why = sdlFailure("no window opens");
        SDL_Quit();
        return noDisplay(why);
    }
    const window::Box least = window::minimumSize(opts.config.designSize, firstDisplay);
    SDL_SetWindowMinimumSize(win, least.w, least.h);
    SDL_Renderer* sdlr = createRenderer(win);
    if (!sdlr) {
        std::string why = sdlFailure("no renderer for the window");
        SDL_DestroyWindow(win);
        SDL_Quit();
        return noDisplay(why);
    }
    // The windowed box to go back to, and to remember, while fullscreen.
    window::Box windowed = box;
    // Without a window manager fullscreen is a borderless window over the
    // display (`covering`); with one, the manager's own fullscreen.
    const bool bare = withoutWindowManager(win);
    bool covering = false;
    auto isFullscreen = [&] {
        return covering || (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
    };
    auto setFullscreen = [&](bool on) {
        if (!bare) {
            SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            return;
        }
        covering = on;
        SDL_Rect whole{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(win));
        if (on && SDL_GetDisplayBounds(display, &whole) == 0) {
            SDL_SetWindowBordered(win, SDL_FALSE);
            SDL_SetWindowPosition(win, whole.x, whole.y);
            SDL_SetWindowSize(win, whole.w, whole.h);
        } else {
            covering = false;
            SDL_SetWindowSize(win, windowed.w, windowed.h);
            SDL_SetWindowPosition(win, windowed.x, windowed.y);
            SDL_SetWindowBordered(win, SDL_TRUE);
        }
    };
    if (remembered && remembered->fullscreen) setFullscreen(true);
    SDL_ShowWindow(win);

    int status = 0;
    {
        auto platform = std::make_unique<DesktopPlatform>(dataDir);
        // In place of SDL's software renderer on the window, a canvas of
        // our own (the renderer's fast paths need RGBA32).
        std::unique_ptr<WindowCanvas> canvas;
        if (SDL_RendererInfo info{};
            SDL_GetRendererInfo(sdlr, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            SDL_DestroyRenderer(sdlr);
            canvas = WindowCanvas::create(win);
            sdlr = canvas ? nullptr : SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        }
        std::unique_ptr<SdlRenderer> windowRenderer;
        if (!canvas) windowRenderer = std::make_unique<SdlRenderer>(sdlr);
        SdlRenderer& renderer = canvas ? canvas->renderer() : *windowRenderer;

        auto frameSize = [&] {
            int w = 0, h = 0;
            if (canvas)
                w = canvas->width(), h = canvas->height();
            else
                SDL_GetRendererOutputSize(sdlr, &w, &h);
            return Size(static_cast<float>(w), static_cast<float>(h));
        };
        Runtime runtime(opts.config, *platform, frameSize(), opts.assetRoot);
        setIcon(win, opts.iconPath);
        std::string noteFont;
        if (auto full = opts.noteFont.empty() ? std::nullopt : Assets::resolve(opts.noteFont))
            noteFont = *full;

        SessionRecorder* recorder = opts.recorder;
        const Uint64 freq = SDL_GetPerformanceFrequency();
        auto seconds = [freq](Uint64 ticks) {
            return static_cast<double>(ticks) / static_cast<double>(freq);
        };
        const Uint64 startTicks = SDL_GetPerformanceCounter();
        // A recorded session's clock: its start, then start + frames x
        // interval, moved as the headless backend moves its own.
        const double startClock = platform->wallClock();
        if (recorder) platform->setFrameClock(startClock);

        Director* d = Director::getInstance();
        switch (runtime.launch(app)) {
            case Runtime::Launch::Launched:
                if (recorder) recorder->started(startClock, d->getView()->getFrameSize());
                break;
            case Runtime::Launch::DataFolderRefused:
                status = 2;  // the folder is another process's; the log said so
                break;
            case Runtime::Launch::NotLaunched:
                log("the application did not launch");
                status = 1;
                break;
        }

        EventDispatcher* ev = d->getEventDispatcher();
        SdlTouchInput touches;
        bool minimized = false, focused = true, background = false;
        auto updateBackground = [&] {
            bool bg = minimized || !focused;
            if (bg == background) return;
            background = bg;
            if (bg) {
                if (recorder) recorder->background();
                runtime.enterBackground();
                touches.forgetMouse();
            } else {
                if (recorder) recorder->foreground();
                runtime.enterForeground();
            }
        };
        auto resized = [&] {
            d->setNeedsRedraw();
            if (canvas) canvas->fit();
            Size px = frameSize();
            View* v = d->getView();
            if (v->getFrameSize().width == px.width && v->getFrameSize().height == px.height)
                return;
            v->setFrameSize(px);
            if (opts.onResize) {
                opts.onResize(px);
            } else {
                Size ds = v->getDesignResolutionSize();
                v->setDesignResolutionSize(ds.width, ds.height, v->getFitPolicy());
            }
            if (recorder) recorder->resized(px);
        };
        auto windowSize = [win] {
            int w = 1, h = 1;
            SDL_GetWindowSize(win, &w, &h);
            return std::pair{w, h};
        };

        // Hands one queued event to the game; true when it was a touch, the
        // back key or a wheel turn.
        auto apply = [&](const SDL_Event& e) -> bool {
            switch (e.type) {
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            resized();
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimized = true;
                            updateBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            minimized = false;
                            updateBackground();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            focused = false;
                            updateBackground();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            focused = true;
                            updateBackground();
                            break;
                        default:
                            break;
                    }
                    return false;
                case SDL_MOUSEWHEEL: {
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                    Vec2 notches(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
                    auto [ww, wh] = windowSize();
                    Vec2 world =
                        windowToWorld(*d->getView(), ww, wh, static_cast<float>(e.wheel.mouseX),
                                      static_cast<float>(e.wheel.mouseY));
                    if (recorder) world = recorder->wheel(world, notches);
                    ev->wheelTurned(world, notches);
                    return true;
                }
                default:
                    break;
            }
            if (e.type == kBackKey) {
                if (recorder) recorder->back();
                ev->keyReleased(KeyCode::Back);
                return true;
            }
            auto [ww, wh] = windowSize();
            std::optional<TouchEvent> t = touches.read(e, *d->getView(), ww, wh);
            if (!t) return false;
            Vec2 world = recorder ? recorder->touch(t->phase, t->id, t->world) : t->world;
            ev->touch(t->phase, t->id, world);
            return true;
        };

        std::deque<SDL_Event> queued;
        // Hands the queue to the game: all of it, or with a recorder up to
        // and with the first touch, back key or wheel turn.
        auto applyQueued = [&] {
            while (!queued.empty()) {
                SDL_Event e = queued.front();
                queued.pop_front();
                if (recorder && !queued.empty() && overtaken(e, queued.front())) continue;
                if (apply(e) && recorder) return;
            }
        };

        // The box to go back to: what the window moves or is resized to
        // while not fullscreen (an event that is already out of date, as
        // the one of the fullscreen just left, says nothing).
        auto keepWindowed = [&](const SDL_WindowEvent& w) {
            if (isFullscreen()) return;
            const window::Box now = innerBox(win);
            if ((w.event == SDL_WINDOWEVENT_MOVED && w.data1 == now.x && w.data2 == now.y) ||
                (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && w.data1 == now.w && w.data2 == now.h))
                windowed = placedBox(win);
        };
        auto toggleFullscreen = [&] {
            const bool on = !isFullscreen();
            logDebug("window: fullscreen %s%s", on ? "on" : "off",
                     bare ? " (no window manager: the window covers the display)" : "");
            if (on) windowed = placedBox(win);
            setFullscreen(on);
        };

        if (opts.notes) {
            d->setOverlay([&](Renderer& r) {
                opts.notes->draw(r, platform->graphics(), *d->getView(), noteFont, d->now());
            });
        }

        // One frame of the game on a recorded session's clock, presented
        // when `draw` (and only what changed). The host's answers and the
        // input come first, at the clock the last frame left.
        auto frame = [&](double dt, bool draw, double clock) {
            if (opts.perFrame) opts.perFrame();
            applyQueued();
            platform->setFrameClock(clock);
            d->mainLoop(static_cast<float>(dt), d->isAnimating() && draw ? &renderer : nullptr);
            recorder->frame();
        };

        // Seconds from the last frame (`since` ago) until one has work: the
        // director's schedules and actions or posted tasks, the host's
        // answers, the notes' fading.
        auto workIn = [&](double since) {
            double in = d->timeUntilDue();
            const double now = d->now();
            if (opts.perFrameDue) in = std::min(in, opts.perFrameDue() - now + since);
            if (opts.notes && d->isAnimating())
                in = std::min(in, opts.notes->nextChange(now) + since);
            return in;
        };
        // A task posted from another thread wakes the loop.
        d->setWakeUp([] {
            SDL_Event wake{};
            wake.type = kWakeEvent;
            SDL_PushEvent(&wake);
        });

        // Ticks fall on a grid of the animation interval (50 ms while
        // stopped). A tick with nothing to do (no action running, no
        // schedule or answer due) is slept through: the loop sleeps until
        // the tick at which something is, or an event, whichever comes
        // first, and the frame then steps the time slept in one. A recorded
        // session runs whole frames counted from its start.
        Uint64 lastTick = startTicks;
        double due = 0;   // seconds after lastTick: the next tick of the grid
        double wake = 0;  // seconds after lastTick: the tick slept until
        long long framesRun = 0;
        double dropped = 0;  // seconds a recorded session fell behind and let go
        bool quit = status != 0;
        while (!quit) {
            double interval = d->getAnimationInterval();
            if (interval <= 0) interval = opts.config.frameInterval;
            double left;
            if (recorder) {
                const double next = static_cast<double>(framesRun + 1) * interval + dropped;
                left = next - seconds(SDL_GetPerformanceCounter() - startTicks);
                if (!d->isAnimating()) left = std::max(left, 0.05);
            } else {
                if (!d->isAnimating()) interval = std::max(interval, 0.05);
                due = std::min(due, interval);
                const double since = seconds(SDL_GetPerformanceCounter() - lastTick);
                const double need = workIn(since);
                wake = due;
                if (need > due)
                    wake = std::isinf(need)
                               ? need
                               : due + interval * std::ceil((need - due) / interval - 1e-6);
                left = wake - since;
            }
            // -1: until an event.
            const int waitMs = std::isinf(left) ? -1
                               : left > 0
                                   ? static_cast<int>(std::ceil(std::min(left, 3600.0) * 1000.0))
                                   : 0;

            bool handled = false;  // something to show at once
            SDL_Event e;
            int got = waitMs != 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e);
            for (; got && !quit; got = SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    quit = true;
                } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                    switch (windowKey(e.key)) {
                        case WindowKey::Back: {
                            SDL_Event back{};
                            back.type = kBackKey;
                            queued.push_back(back);
                            handled = true;
                            break;
                        }
                        case WindowKey::ToggleFullscreen:
                            toggleFullscreen();
                            break;
                        case WindowKey::Quit:
                            quit = true;
                            break;
                        case WindowKey::None:
                            break;
                    }
                } else if (e.type == SDL_RENDER_TARGETS_RESET ||
                           e.type == SDL_RENDER_DEVICE_RESET) {
                    renderer.forgetTextures();  // uploaded again on next use
                    d->setNeedsRedraw();
                } else {
                    if (e.type == SDL_WINDOWEVENT) {
                        keepWindowed(e.window);
                        // Without a compositor what was covered is gone.
                        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) d->setNeedsRedraw();
                    }
                    if (reachesGame(e)) {
                        queued.push_back(e);
                        handled = true;
                    }
                }
            }
            if (quit) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            if (recorder) {
                // Whole frames for the time gone by; a long stall (a dragged
                // window, a debugger) slows the game rather than rushing it,
                // except in the background, where the clock must keep up.
                auto dueFrames =
                    static_cast<long long>((seconds(now - startTicks) - dropped) / interval);
                if (d->isAnimating() && dueFrames - framesRun > 10) {
                    dropped += static_cast<double>(dueFrames - framesRun - 10) * interval;
                    dueFrames = framesRun + 10;
                }
                for (; framesRun < dueFrames; ++framesRun) {
                    const double clock = startClock + static_cast<double>(framesRun + 1) * interval;
                    frame(interval, framesRun + 1 == dueFrames, clock);
                }
            } else {
                // Input shows at once, not at the next tick.
                applyQueued();
                const double since = seconds(now - lastTick);
                if (since + 0.0005 >= wake) {
                    // A long stall must not fast-forward the game by seconds
                    // in one frame: a quarter of a second past the tick slept
                    // until at most.
                    const double dt = std::min(since, wake + 0.25 - interval);
                    lastTick = now;
                    // The next tick keeps to the grid, unless this one was
                    // late by more than a whole interval.
                    due = since - wake < interval ? interval - (since - wake) : interval;
                    if (opts.perFrame) opts.perFrame();
                    // Presents only what changed; nothing at all on a still
                    // screen.
                    d->mainLoop(static_cast<float>(dt), d->isAnimating() ? &renderer : nullptr);
                } else if (handled && d->isAnimating()) {
                    d->present(renderer);
                }
            }
            // An expose or a resize repaints even while stopped, with the
            // clock still (a frame that presented has cleared it).
            if (d->needsRedraw()) d->present(renderer);
        }
        d->setOverlay(nullptr);
        d->setWakeUp(nullptr);
        if (opts.onQuit && status == 0) opts.onQuit();
        Settings::getInstance()->flush();
        if (status == 0) {
            if (!isFullscreen()) windowed = placedBox(win);
            if (std::string why =
                    window::save(placementFile, window::Placement{windowed, isFullscreen()});
                !why.empty())
                log("window: its size and place cannot be kept for the next start: %s",
                    why.c_str());
        }
    }
    if (sdlr) SDL_DestroyRenderer(sdlr);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return status;
}

}  // namespace eng
