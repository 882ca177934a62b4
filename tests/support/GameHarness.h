// Drives the real game on the headless backend as a player would: taps and
// drags at canvas positions (design units of the 1080 x 1920 canvas, y up;
// the screen offset is added here), the back key, time passing, host
// callbacks. Each harness starts with an empty data directory of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Headless.h"
#include "frame/SceneFrame.h"

class AppDelegate;

class GameHarness {
public:
    struct Options {
        eng::Size screen{1080, 1920};
        double startTime = 1767225600.0;
        std::string dataDir;  // empty: a fresh temporary directory
    };
    GameHarness();
    explicit GameHarness(Options opts);
    ~GameHarness();

    // Library entry and launch: state loaded, home screen shown (not yet
    // built: wait 0.6 s for that).
    void launch();
    // Launch and go straight to level n through the router, built.
    void launchAtLevel(int n);
    // Runs frames until the running scene is `name` and built (its tick is
    // scheduled by the build); false after 200 frames without.
    bool waitUntilBuilt(const std::string& name);
    // The process killed and started again on the same data directory:
    // only what was flushed survives; the clock goes on.
    void restart();

    void wait(double seconds);  // whole frames of 1/40 s
    void frames(int n = 1);
    void tap(float x, float y);  // down, one frame, up, one frame
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10);
    void down(int id, float x, float y);  // each followed by one frame
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void cancel(int id, float x, float y);
    void back();  // the back key, then one frame
    void background();
    void foreground();
    // Host callbacks (as the host would call them, from this thread).
    void purchase(bool ok);
    void video(bool ok);

    // The running scene's layer, or null.
    SceneFrame* frame() const;
    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(frame());
    }
    std::string sceneName() const;  // className() of frame(), or ""

    eng::RecordingAudio& audio();
    // Every host request so far: "showAdmob false", "showBuyItem 3", ...
    const std::vector<std::string>& hostRequests() const;
    void clearHostRequests();
    const std::string& dataDir() const { return dataDir_; }
    eng::HeadlessHost& host() { return *host_; }

    // Nodes of the running scene, depth first.
    std::vector<eng::Node*> findAll(const std::string& kind) const;
    eng::Sprite* findSprite(const std::string& imagePath) const;  // first, or null
    eng::Label* findLabel(const std::string& text) const;         // first, or null

private:
    void makeHost();
    eng::Vec2 world(float x, float y) const;  // canvas -> scene space

    std::string dataDir_;
    bool ownDir_ = false;
    Options opts_;
    std::unique_ptr<eng::HeadlessHost> host_;
    std::unique_ptr<AppDelegate> app_;
    struct Recorder;
    std::unique_ptr<Recorder> recorder_;
};
