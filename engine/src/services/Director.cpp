#include "eng/Director.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "eng/DrawList.h"
#include "eng/Node.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Texture.h"
#include "graph/Core.h"
#include "graph/GraphServices.h"

namespace eng {

// --- Director ------------------------------------------------------------------------

Director* Director::getInstance() {
    // Never destroyed: nodes and services may still be alive at exit.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : frame_(std::make_unique<DrawList>()),
      shown_(std::make_unique<DrawList>()),
      overlayOnly_(std::make_unique<DrawList>()) {
    const char* verify = std::getenv("ENG_VERIFY_SKIPPED_WALKS");
    verifySkips_ = verify && *verify && std::string_view(verify) != "0";
    detail::GraphServices& s = detail::graphServices();
    s.runningScene = [this] { return running_.get(); };
    s.contentShown = [this](Scene* scene) { contentShown(scene); };
}

Director::~Director() {
    reset();
}

EventDispatcher* Director::getEventDispatcher() {
    return &detail::graphServices().events;
}

Scheduler* Director::getScheduler() const {
    return &detail::graphServices().scheduler;
}

TextureCache* Director::getTextureCache() const {
    return &detail::graphServices().textures;
}

Platform* Director::getPlatform() const {
    return detail::graphServices().platform;
}

void Director::setPlatform(Platform* p) {
    detail::graphServices().platform = p;
}

void Director::setView(std::unique_ptr<View> v) {
    view_ = std::move(v);
    detail::graphServices().view = view_.get();
    needsRedraw_ = true;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

double Director::now() const {
    if (Platform* p = getPlatform()) return p->wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Director::postToMainThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(fn));
    }
    if (wakeUp_) wakeUp_();
}

double Director::timeUntilDue() const {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (!posted_.empty()) return 0;
    }
    if (!animating_) return std::numeric_limits<double>::infinity();
    if (next_) return 0;
    return detail::graphServices().scheduler.timeUntilDue();
}

void Director::runWithScene(Scene* s) {
    if (!s) return;
    if (running_ || next_) {
        replaceScene(s);
        return;
    }
    running_ = s;
    detail::graphChanged();
    s->onEnter();
}

void Director::replaceScene(Scene* s) {
    if (!s || s == next_) return;
    next_ = s;  // one still pending is never shown
}

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> old = std::move(running_);
    if (old) {
        // Still current for its own cancel handlers.
        running_ = old;
        detail::graphServices().events.cancelAllTouches();
        running_ = nullptr;
        old->onExit();
        old->cleanup();
    }
    running_ = std::move(next_);
    detail::graphChanged();
    if (!running_->isRunning()) running_->onEnter();
    if (old && running_->waitsForContent()) {
        // The last frame drawn stays: the old scene's, or, when the old
        // scene never showed content of its own, what was shown instead.
        if (!old->waitsForContent()) {
            held_ = nullptr;
            held_ = std::move(old);
        }
        return;
    }
    held_ = nullptr;
    if (!running_->waitsForContent()) placeholder_ = nullptr;
}

void Director::contentShown(Scene* s) {
    if (s != running_) return;
    held_ = nullptr;
    placeholder_ = nullptr;
    detail::drawChanged();
}

void Director::setPlaceholder(Scene* s) {
    placeholder_ = s;
    detail::drawChanged();
}

void Director::setOverlay(std::function<void(Renderer&)> overlay) {
    overlay_ = std::move(overlay);
    detail::drawChanged();
}

Scene* Director::getShownScene() const {
    if (running_ && running_->waitsForContent()) {
        if (held_) return held_;
        if (placeholder_) return placeholder_;
    }
    return running_;
}

void Director::drawFrame(Renderer& renderer) {
    drawScene(renderer, getShownScene());
    if (overlay_) overlay_(renderer);
}

bool Director::stillSinceShown(Renderer& renderer, std::uint64_t viewRevision) {
    if (shownId_ == 0 || renderer.shownFrame() != shownId_ || needsRedraw_ ||
        viewRevision != shownViewRevision_ || walkedRevision_ != detail::drawRevision ||
        walkedScene_ != getShownScene() || shownOverlay_)
        return false;
    if (!overlay_) return true;
    // The overlay's drawing changes with time (a note fading): only an
    // overlay that draws nothing leaves the frame as it was.
    DrawList& over = *overlayOnly_;
    over.beginFrame();
    overlay_(over);
    over.endFrame();
    return over.calls().empty();
}

bool Director::present(Renderer& renderer) {
    const std::uint64_t viewRevision = view_ ? view_->revision() : 0;
    const bool still = stillSinceShown(renderer, viewRevision);
    if (still && !verifySkips_) return false;
    DrawList& now = *frame_;
    const std::uint64_t revision = detail::drawRevision;
    Scene* scene = getShownScene();
    now.beginFrame();
    drawScene(now, scene);
    const std::size_t sceneCalls = now.calls().size();
    if (overlay_) overlay_(now);  // compared as part of the frame: a fading note shows
    now.endFrame();
    walkedRevision_ = revision;
    walkedScene_ = scene;
    ++walks_;
    const bool shown = shownId_ != 0 && renderer.shownFrame() == shownId_;
    const bool whole = !shown || needsRedraw_ || viewRevision != shownViewRevision_;
    damage_.clear();
    if (!whole) {
        now.damageSince(*shown_, damage_);
        if (still && !damage_.empty()) {
            // A change that bumped no revision: the setter that made it lacks one.
            const Rect& r = damage_.front();
            std::fprintf(stderr,
                         "present: the frame changed (%zu calls, was %zu; damage at %g,%g %gx%g) "
                         "while the draw revision stood at %llu: a setter does not bump it\n",
                         now.calls().size(), shown_->calls().size(), r.origin.x, r.origin.y,
                         r.size.width, r.size.height, static_cast<unsigned long long>(revision));
            std::abort();
        }
        if (damage_.empty()) return false;  // nothing visible changed
        // Past three quarters of the screen, repainting it all costs no more.
        float changed = 0.f;
        for (const Rect& r : damage_) changed += r.size.width * r.size.height;
        const Size visible = getVisibleSize();
        if (changed * 4.f >= 3.f * visible.width * visible.height) damage_.clear();
    }
    const std::uint64_t id = ++frameIds_;
    renderer.prepareFrame(id, whole ? 0 : shownId_, damage_);
    renderer.beginFrame();
    now.replay(renderer);
    renderer.endFrame();
    std::swap(frame_, shown_);
    shownOverlay_ = now.calls().size() > sceneCalls;
    shownId_ = id;
    shownViewRevision_ = viewRevision;
    needsRedraw_ = false;
    ++presents_;
    return true;
}

void Director::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (!posted_.empty()) tasks.swap(posted_);
    }
    for (auto& t : tasks) t();
}

void Director::mainLoop(float dt, Renderer* renderer) {
    if (!animating_) {
        // What other threads hand over (a purchase answered while the app
        // is in the background) must not wait for the foreground: an app
        // killed there would lose it.
        runPosted();
        AutoreleasePool::drain();
        return;
    }
    ++frames_;
    CoreScheduler& scheduler = detail::graphServices().scheduler;
    bool idle = !next_ && scheduler.idleFor(dt);
    if (idle) {
        std::lock_guard<std::mutex> lock(postedMutex_);
        idle = posted_.empty();
    }
    if (idle) {
        scheduler.idle(dt);
    } else {
        ++busyFrames_;
        runPosted();
        applyPendingScene();
        scheduler.update(dt);
    }
    if (renderer) present(*renderer);
    AutoreleasePool::drain();
}

void Director::reset() {
    detail::GraphServices& services = detail::graphServices();
    services.events.cancelAllTouches();
    RefPtr<Scene> old = std::move(running_);
    RefPtr<Scene> pending = std::move(next_);
    held_ = nullptr;
    placeholder_ = nullptr;
    overlay_ = nullptr;
    detail::graphChanged();
    if (old) {
        old->onExit();
        old->cleanup();
        old = nullptr;
    }
    if (pending) {
        pending->cleanup();
        pending = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
    }
    AutoreleasePool::drain();
    services.scheduler.clear();
    services.events.removeAll();
    AutoreleasePool::drain();
    services.textures.removeAllTextures();
    animating_ = true;
    frames_ = busyFrames_ = 0;
    frame_->beginFrame();
    shown_->beginFrame();
    shownId_ = 0;
    walkedScene_ = nullptr;
    shownOverlay_ = false;
    presents_ = walks_ = 0;
    needsRedraw_ = true;
    detail::forgetWarnedFonts();
}

}  // namespace eng
