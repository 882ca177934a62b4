#include "eng/Desktop.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Platform.h"
#include "eng/Runtime.h"
#include "eng/Settings.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRenderer.h"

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
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    AudioPlayer& audio() override { return audio_; }
    Graphics& graphics() override { return graphics_; }
    std::string dataDir() const override { return dataDir_; }

private:
    std::string dataDir_;
    SdlGraphics graphics_;
    SdlAudio audio_;
};

int noDisplay() {
    std::fprintf(stderr, "no display: run with --headless\n");
    return 1;
}

bool isOffscreenDriver(const char* name) {
    return name && (!std::strcmp(name, "dummy") || !std::strcmp(name, "offscreen"));
}

// Probing X11 and Wayland without either makes their client libraries
// print warnings; answer without SDL when nothing can be there.
bool displayPossible() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && forced[0]) return !isOffscreenDriver(forced);
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && x[0]) || (wl && wl[0]);
}

}  // namespace

int runDesktop(Application& app, const DesktopOptions& opts) {
    if (!displayPossible()) return noDisplay();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || isOffscreenDriver(driver)) {
        SDL_Quit();
        return noDisplay();
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int width = opts.width, height = opts.height;
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(opts.config.designSize.width / 2);
        height = static_cast<int>(opts.config.designSize.height / 2);
    }
    SDL_Window* win = SDL_CreateWindow(opts.config.name.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!win) {
        SDL_Quit();
        return noDisplay();
    }
    SDL_Renderer* sdlr = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlr) sdlr = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlr) {
        SDL_DestroyWindow(win);
        SDL_Quit();
        return noDisplay();
    }

    int status = 0;
    {
        auto platform = std::make_unique<DesktopPlatform>(
            opts.dataDir.empty() ? userDataDir(opts.config.dataFolderName) : opts.dataDir);
        SdlRenderer renderer(sdlr);

        auto frameSize = [&] {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(sdlr, &w, &h);
            return Size(static_cast<float>(w), static_cast<float>(h));
        };
        Runtime runtime(opts.config, *platform, frameSize(), opts.assetRoot);
        Director* d = Director::getInstance();
        switch (runtime.launch(app)) {
            case Runtime::Launch::Launched:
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
                runtime.enterBackground();
                touches.forgetMouse();
            } else {
                runtime.enterForeground();
            }
        };

        const Uint64 freq = SDL_GetPerformanceFrequency();
        auto seconds = [freq](Uint64 ticks) {
            return static_cast<double>(ticks) / static_cast<double>(freq);
        };
        // Ticks fall on a grid of the animation interval (every 50 ms while
        // stopped, for the tasks posted to the main thread); between them the
        // loop sleeps until the next one or an event, whichever comes first.
        Uint64 lastTick = SDL_GetPerformanceCounter();
        double due = 0;  // seconds after lastTick
        bool quit = status != 0;
        while (!quit) {
            double interval = d->getAnimationInterval();
            if (interval <= 0) interval = opts.config.frameInterval;
            if (!d->isAnimating()) interval = std::max(interval, 0.05);
            due = std::min(due, interval);
            const double left = due - seconds(SDL_GetPerformanceCounter() - lastTick);
            const int waitMs = left > 0 ? static_cast<int>(std::ceil(left * 1000.0)) : 0;

            bool handled = false;
            SDL_Event e;
            int got = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e);
            for (; got; got = SDL_PollEvent(&e)) {
                handled = true;
                switch (e.type) {
                    case SDL_QUIT:
                        quit = true;
                        break;
                    case SDL_WINDOWEVENT:
                        switch (e.window.event) {
                            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                                Size px = frameSize();
                                View* v = d->getView();
                                v->setFrameSize(px);
                                if (opts.onResize) {
                                    opts.onResize(px);
                                } else {
                                    Size ds = v->getDesignResolutionSize();
                                    v->setDesignResolutionSize(ds.width, ds.height,
                                                               v->getFitPolicy());
                                }
                                d->setNeedsRedraw();
                                break;
                            }
                            case SDL_WINDOWEVENT_EXPOSED:
                                // Without a compositor what was covered is gone.
                                d->setNeedsRedraw();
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
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEMOTION:
                    case SDL_MOUSEBUTTONUP:
                    case SDL_FINGERDOWN:
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP: {
                        int ww = 1, wh = 1;
                        SDL_GetWindowSize(win, &ww, &wh);
                        touches.handle(e, *ev, *d->getView(), ww, wh);
                        break;
                    }
                    case SDL_RENDER_TARGETS_RESET:
                    case SDL_RENDER_DEVICE_RESET:
                        renderer.forgetTextures();  // uploaded again on next use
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
                if (quit) break;
            }
            if (quit) break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const double since = seconds(now - lastTick);
            if (since + 0.0005 >= due) {
                // A long stall (a dragged window, a debugger) must not
                // fast-forward the game by seconds in one frame.
                const double dt = std::min(since, 0.25);
                lastTick = now;
                // The next tick keeps to the grid, unless this one was late
                // by more than a whole interval.
                due = since - due < interval ? interval - (since - due) : interval;
                if (opts.perFrame) opts.perFrame();
                // Presents only what changed; nothing at all on a still screen.
                d->mainLoop(static_cast<float>(dt), d->isAnimating() ? &renderer : nullptr);
            } else if (handled && (d->isAnimating() || d->needsRedraw())) {
                // Input shows at once, not at the next tick; an expose or a
                // resize repaints even while stopped, with the clock still.
                d->present(renderer);
            }
        }

        Settings::getInstance()->flush();
    }
    SDL_DestroyRenderer(sdlr);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return status;
}

}  // namespace eng
