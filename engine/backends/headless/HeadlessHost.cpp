#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "eng/Headless.h"
#include "eng/Input.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "headless/CheckedAudio.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

namespace eng {

namespace {

// Screenshots need SDL video only for its software renderer; the dummy
// driver is enough and works without a display.
bool ensureDummyVideo() {
    // Runs once per process and keeps its answer, so a failed start is not tried again. Video that
    // is already up keeps its driver.
    static bool ready = [] {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }();
    return ready;
}

// Draws nothing but shows the frames it is given, as a window would: with
// it the director's presents run, and check the walks they skip.
class PresentsOnly : public Renderer {
public:
    void beginFrame() override {}
    void drawTexture(TextureData&, const Affine&, Color3, uint8_t) override {}
    void fillRect(const Affine&, Size, Color4, uint8_t) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void prepareFrame(std::uint64_t frame, std::uint64_t, const std::vector<Rect>&) override {
        pending_ = frame;
    }
    void endFrame() override {
        shown_ = pending_;
        pending_ = 0;
    }
    std::uint64_t shownFrame() const override { return shown_; }

private:
    std::uint64_t pending_ = 0, shown_ = 0;
};

}  // namespace

struct HeadlessHost::Impl {
    explicit Impl(RecordingAudio& recorder) : audio(recorder) {}
    SdlGraphics graphics;
    CheckedAudio audio;
    SDL_Surface* target = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    PresentsOnly presents;

    ~Impl() {
        // The renderer draws into `target`, so it has to go before the surface is freed;
        // rendererFor() keeps the same order when the size changes.
        renderer.reset();
        if (target) SDL_FreeSurface(target);
    }

    SdlRenderer* rendererFor(int w, int h) {
        if (target && (target->w != w || target->h != h)) {
            renderer.reset();
            SDL_FreeSurface(target);
            target = nullptr;
        }
        if (!target) {
            target = makeRgbaSurface(w, h);
            if (!target) return nullptr;
            renderer = SdlRenderer::forSurface(target);
        }
        return renderer.get();
    }
};

namespace {
// One side of zero or less replaces both: 0 x 600 becomes the whole design size. It runs while
// opts_ is being built, so runtime_ already gets the final size.
HeadlessOptions withFrame(HeadlessOptions o) {
    if (o.frameSize.width <= 0 || o.frameSize.height <= 0) o.frameSize = o.config.designSize;
    return o;
}
}  // namespace

// Members are built in the order the header declares them: audio_ exists before Impl takes a
// reference to it, and runtime_ comes last. `opts` has been moved from after the first
// initialiser, so the others read opts_.
HeadlessHost::HeadlessHost(HeadlessOptions opts)
    : opts_(withFrame(std::move(opts))),
      clock_(opts_.startTime),
      impl_(std::make_unique<Impl>(audio_)),
      runtime_(opts_.config, *this, opts_.frameSize, opts_.assetRoot) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
HeadlessHost::~HeadlessHost() = default;

Graphics& HeadlessHost::graphics() {
    return impl_->graphics;
}

AudioPlayer& HeadlessHost::audio() {
    return impl_->audio;
}

bool HeadlessHost::launch(Application& app) {
    return runtime_.launch(app) == Runtime::Launch::Launched;
}

void HeadlessHost::enterBackground() {
    runtime_.enterBackground();
}

void HeadlessHost::enterForeground() {
    runtime_.enterForeground();
}

void HeadlessHost::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        double dt = d->getAnimationInterval();
        clock_ += dt;
        d->mainLoop(static_cast<float>(dt), d->verifiesSkippedWalks() ? &impl_->presents : nullptr);
    }
}

void HeadlessHost::advance(double seconds) {
    double dt = Director::getInstance()->getAnimationInterval();
    if (dt <= 0 || seconds <= 0) return;
    // With an interval of 0.02, 0.05 seconds is 2.5 intervals and runs 3 frames, while 0.005 is
    // 0.25 and runs none.
    step(static_cast<int>(std::lround(seconds / dt)));
}

void HeadlessHost::touchDown(int id, Vec2 world) {
    Director::getInstance()->getEventDispatcher()->touchBegan(id, world);
}
void HeadlessHost::touchMove(int id, Vec2 world) {
    Director::getInstance()->getEventDispatcher()->touchMoved(id, world);
}
void HeadlessHost::touchUp(int id, Vec2 world) {
    Director::getInstance()->getEventDispatcher()->touchEnded(id, world);
}
void HeadlessHost::touchCancel(int id, Vec2 world) {
    Director::getInstance()->getEventDispatcher()->touchCancelled(id, world);
}
void HeadlessHost::keyBack() {
    Director::getInstance()->getEventDispatcher()->keyReleased(KeyCode::Back);
}
void HeadlessHost::wheel(Vec2 world, Vec2 notches) {
    Director::getInstance()->getEventDispatcher()->wheelTurned(world, notches);
}

bool HeadlessHost::render() {
    ensureDummyVideo();
    Director* d = Director::getInstance();
    // The view's present size wins over the one in the options, so a resized view gets a new
    // surface.
    Size frame = d->getView() ? d->getView()->getFrameSize() : opts_.frameSize;
    int w = static_cast<int>(std::lround(frame.width));
    int h = static_cast<int>(std::lround(frame.height));
    SdlRenderer* r = impl_->rendererFor(w, h);
    if (!r) {
        log("render: no software renderer: %s", SDL_GetError());
        return false;
    }
    r->beginFrame();
    d->drawFrame(*r);
    r->endFrame();
    return true;
}

bool HeadlessHost::readPixel(int x, int y, Color4& out) const {
    const SDL_Surface* t = impl_->target;
    if (!t || x < 0 || y < 0 || x >= t->w || y >= t->h) return false;
    // Rows are `pitch` bytes apart, which may be more than four times the width. With a pitch of
    // 48, pixel (3, 2) starts at byte 2 * 48 + 3 * 4 = 108.
    const auto* row = static_cast<const std::uint8_t*>(t->pixels) + std::size_t(y) * t->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + std::size_t(x) * 4, sizeof v);
    SDL_GetRGBA(v, t->format, &out.r, &out.g, &out.b, &out.a);
    return true;
}

namespace {

// An SDL stream that appends what is written to a string.
SDL_RWops* appendingTo(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    // Nothing can be rewound or read back, so this suits only a writer that goes straight from
    // start to end.
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        // Frees the stream alone; the string and its bytes stay with the caller.
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool HeadlessHost::screenshotPng(std::string& png) {
    png.clear();
    if (!render()) return false;
    SDL_RWops* rw = appendingTo(png);
    // The final 1 hands the stream to SDL_image to close, so it is not closed here.
    if (!rw || IMG_SavePNG_RW(impl_->target, rw, 1) != 0) {
        log("screenshot: cannot encode the picture: %s", SDL_GetError());
        png.clear();
        return false;
    }
    return true;
}

bool HeadlessHost::screenshot(const std::string& pngPath) {
    std::string png;
    if (!screenshotPng(png)) return false;
    std::FILE* f = std::fopen(pngPath.c_str(), "wb");
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes before `ok` in the chain so that the file is closed even after a short write.
    // Its result counts because buffered bytes may fail only then.
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok) log("screenshot: cannot write %s: %s", pngPath.c_str(), std::strerror(errno));
    return ok;
}

}  // namespace eng
