#include "eng/Director.h"

#include <chrono>

#include "Core.h"
#include "eng/Node.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/Texture.h"

namespace eng {

// --- Director ------------------------------------------------------------------------

Director* Director::getInstance() {
    // Never destroyed: nodes and services may still be alive at exit.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : scheduler_(std::make_unique<CoreScheduler>()), textures_(std::make_unique<TextureCache>()) {}

Director::~Director() {
    reset();
}

void Director::setView(std::unique_ptr<View> v) {
    view_ = std::move(v);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

double Director::now() const {
    if (platform_) return platform_->wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Director::postToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Director::runWithScene(Scene* s) {
    if (!s) return;
    if (running_ || next_) {
        replaceScene(s);
        return;
    }
    s->retain();
    running_ = s;
    detail::graphChanged();
    s->onEnter();
}

void Director::replaceScene(Scene* s) {
    if (!s || s == next_) return;
    s->retain();
    if (next_) next_->release();  // never shown
    next_ = s;
}

namespace {
void releaseScene(Scene*& s) {
    if (s) s->release();
    s = nullptr;
}
}  // namespace

void Director::applyPendingScene() {
    if (!next_) return;
    Scene* old = running_;
    running_ = nullptr;
    if (old) {
        // Still alive and current for its own cancel handlers.
        running_ = old;
        events_.cancelAllTouches();
        running_ = nullptr;
        old->onExit();
        old->cleanup();
    }
    running_ = next_;
    next_ = nullptr;
    detail::graphChanged();
    if (!running_->isRunning()) running_->onEnter();
    if (old && running_->waitsForContent()) {
        // The last frame drawn stays: the old scene's, or, when the old
        // scene never showed content of its own, what was shown instead.
        if (old->waitsForContent()) {
            old->release();
        } else {
            releaseScene(held_);
            held_ = old;
        }
        return;
    }
    releaseScene(held_);
    if (!running_->waitsForContent()) releaseScene(placeholder_);
    if (old) old->release();
}

void Director::contentShown(Scene* s) {
    if (s != running_) return;
    releaseScene(held_);
    releaseScene(placeholder_);
}

void Director::setPlaceholder(Scene* s) {
    if (s) s->retain();
    releaseScene(placeholder_);
    placeholder_ = s;
}

Scene* Director::getShownScene() const {
    if (running_ && running_->waitsForContent()) {
        if (held_) return held_;
        if (placeholder_) return placeholder_;
    }
    return running_;
}

void Director::drawFrame(Renderer& renderer) {
    renderer.drawScene(getShownScene());
}

void Director::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Tasks run outside the lock, so one may post another without deadlock; that one waits for
        // the next call.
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
    runPosted();
    applyPendingScene();
    scheduler_->update(dt);
    if (renderer) {
        renderer->beginFrame();
        drawFrame(*renderer);
        renderer->endFrame();
    }
    AutoreleasePool::drain();
}

void Director::reset() {
    events_.cancelAllTouches();
    Scene* old = running_;
    Scene* pending = next_;
    running_ = nullptr;
    next_ = nullptr;
    releaseScene(held_);
    releaseScene(placeholder_);
    detail::graphChanged();
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    if (pending) {
        pending->cleanup();
        pending->release();
    }
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
    }
    AutoreleasePool::drain();
    static_cast<CoreScheduler*>(scheduler_.get())->clear();
    events_.removeAll();
    AutoreleasePool::drain();
    textures_->removeAllTextures();
    animating_ = true;
    frames_ = 0;
    detail::forgetWarnedFonts();
}

}  // namespace eng
