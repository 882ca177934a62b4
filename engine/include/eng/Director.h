// The director: screen fitting, the running scene, the frame loop, and the
// engine services. One per process (the platform's).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "eng/Application.h"
#include "eng/Input.h"
#include "eng/Ref.h"
#include "eng/Types.h"
#include "eng/View.h"

namespace eng {

class AudioPlayer;
class DrawList;
class Node;
class Platform;
class Renderer;
class Scene;
class Scheduler;
class Settings;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    // --- view and fitting -------------------------------------------
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> v);
    Size getWinSize() const;      // design resolution (empty without a view)
    Size getVisibleSize() const;  // design units

    // --- frame loop -------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Stopped: no frames, no scheduled callbacks, no actions; the tasks
    // posted to the main thread still run in each call of mainLoop.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame: run posted main-thread tasks, apply a pending scene
    // replacement (the old scene is released here, outside every handler,
    // or kept for drawing while the new one waits for its content), step
    // schedules and actions by dt, present through the renderer if one is
    // given (present(): nothing is drawn when nothing changed), then drain
    // the autorelease pool.
    // While stopped it only runs the posted tasks (and drains the pool):
    // backends keep calling it, at least every 50 ms, in the background.
    // A frame with nothing due (no posted task, no scene waiting to come
    // in, no action running, no schedule firing) only moves the schedules'
    // clocks on, as a whole frame would, and presents.
    void mainLoop(float dt, Renderer* renderer = nullptr);
    // Seconds of frame time from the last mainLoop until a frame has work:
    // 0 when the next one has (a posted task, a pending scene, a running
    // action), +infinity when nothing is scheduled (or, stopped, nothing
    // posted). The frames before then would change nothing a player sees:
    // a backend may sleep through them and hand the time over in one
    // frame. Input, the backend's own timers and a redraw come on top.
    double timeUntilDue() const;
    // Called, from whichever thread posts, after a task was posted: a
    // backend that sleeps wakes its loop here. Empty for none.
    void setWakeUp(std::function<void()> wake) { wakeUp_ = std::move(wake); }
    // Frames that had work (mainLoop calls that were not idle).
    std::uint64_t getBusyFrameCount() const { return busyFrames_; }
    // Shows the screen as it stands, through `renderer`, without stepping
    // the clock. It records the shown scene's draw calls; when they are the
    // same as at the last present, the view is unchanged, the renderer
    // still shows that frame and no redraw was asked for, it draws and
    // presents nothing. Otherwise it draws (only where the calls differ,
    // when the renderer can) and presents. True when it presented.
    // Backends call it after input, so that a tap shows at once, and on an
    // expose while stopped.
    bool present(Renderer& renderer);
    // The next present draws the whole frame: the window was exposed or
    // resized, the GPU lost its pixels, something else drew over the frame.
    void setNeedsRedraw() { needsRedraw_ = true; }
    bool needsRedraw() const { return needsRedraw_; }
    // Frames present() drew and presented (the unchanged ones not counted).
    std::uint64_t getPresentCount() const { return presents_; }
    // Set by ENG_VERIFY_SKIPPED_WALKS (the tests run with it): a present
    // that would skip walking a still frame walks it anyway and aborts when
    // the frame changed. Headless runs then present every frame.
    bool verifiesSkippedWalks() const { return verifySkips_; }
    void setVerifiesSkippedWalks(bool verify) { verifySkips_ = verify; }
    // Times present() walked the shown scene into a list of draw calls.
    std::uint64_t getWalkCount() const { return walks_; }
    // Draws what the screen shows, whole and always: the running scene or,
    // while it waits for its content, the scene it replaced (or the
    // placeholder). For pictures taken outside the frame loop.
    void drawFrame(Renderer& renderer);
    // Drawn over the scene at the end of every frame (present and
    // drawFrame), never part of it (a backend's notes); its draw calls are
    // compared with the scene's, so a note that fades or goes is presented.
    // Empty for none; reset() forgets it.
    void setOverlay(std::function<void(Renderer&)> overlay);
    // The scene drawFrame draws, or null.
    Scene* getShownScene() const;
    // Shown while the first scene waits for its content (held until then;
    // null for none).
    void setPlaceholder(Scene* s);
    std::uint64_t getFrameCount() const { return frames_; }

    // --- scenes -----------------------------------------------------
    void runWithScene(Scene* s);
    // Replaces the running scene without transition at the start of the
    // next frame. Touches in progress are cancelled.
    void replaceScene(Scene* s);
    Scene* getRunningScene() const { return running_; }

    // --- services -----------------------------------------------------
    // The scene graph's own, which the director answers for; the platform
    // and the view it hands to them.
    EventDispatcher* getEventDispatcher();
    Scheduler* getScheduler() const;
    TextureCache* getTextureCache() const;
    // The platform: clock, audio, settings, file access, graphics loading.
    Platform* getPlatform() const;
    void setPlatform(Platform* p);

    // Wall-clock seconds since the Unix epoch (virtual in headless runs).
    double now() const;

    // Thread-safe: fn runs on the main thread at the start of the next frame,
    // or in the next call of mainLoop while the loop is stopped.
    void postToMainThread(std::function<void()> fn);

    // Releases the running scene, the pending one, every listener,
    // schedule, action and texture, and the autorelease pool; the view and
    // the platform stay. For tests and for shutdown.
    void reset();

    ~Director();

private:
    Director();
    void applyPendingScene();
    void runPosted();

    std::unique_ptr<View> view_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    std::uint64_t frames_ = 0, busyFrames_ = 0;
    std::function<void()> wakeUp_;
    // The frame being recorded and the last one presented, its id (ids
    // are never reused, across resets too) and the view it was drawn for.
    std::unique_ptr<DrawList> frame_, shown_;
    std::vector<Rect> damage_;
    std::uint64_t frameIds_ = 0, shownId_ = 0, shownViewRevision_ = 0;
    std::uint64_t presents_ = 0, walks_ = 0;
    bool needsRedraw_ = true;
    // What the shown list was walked from: while the graph's draw revision
    // and the shown scene stay, and the overlay draws nothing, a walk would
    // give the same list and is skipped.
    std::uint64_t walkedRevision_ = 0;
    const Scene* walkedScene_ = nullptr;
    bool shownOverlay_ = false;  // the overlay drew into the shown list
    std::unique_ptr<DrawList> overlayOnly_;
    bool verifySkips_ = false;  // walk anyway and abort when a skip was wrong
    bool stillSinceShown(Renderer& renderer, std::uint64_t viewRevision);
    friend class Scene;
    void contentShown(Scene* s);

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Scene> held_;  // replaced, still drawn
    std::function<void(Renderer&)> overlay_;
    RefPtr<Scene> placeholder_;
    mutable std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace eng
