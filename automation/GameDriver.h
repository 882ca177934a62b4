// The real game on the headless backend, driven as a player would: taps and
// drags at canvas positions (design units of the 1080 x 1920 canvas, y up;
// the screen offset is added here), the back key, time passing by whole
// frames, the host's answers. The automation mode, the tests and the
// benchmarks all drive the game through this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Headless.h"
#include "frame/SceneFrame.h"

class AppDelegate;

class GameDriver {
public:
    struct Options {
        eng::Size screen;                 // pixels; empty: the design size
        double startTime = 1767225600.0;  // virtual wall clock at launch (2026-01-01)
        std::string assetRoot;            // required
        std::string dataDir;              // empty: a new temporary folder, removed at the end
    };
    explicit GameDriver(Options opts);
    virtual ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // A new process: every game variable as before start-up, the settings
    // read back from the data folder only; then the library entry and the
    // launch (state loaded, home screen shown, not yet built: wait 0.6 s
    // for that). False when the data folder is refused or the game did not
    // launch.
    bool launch();
    // Launch and go straight to level n through the router, built; false
    // when it did not build.
    bool launchAtLevel(int n);
    // Runs frames until the running scene is `name` and built (its tick is
    // scheduled by the build); false after 200 frames without.
    bool waitUntilBuilt(const std::string& name);
    // The process killed and started again on the same data folder: only
    // what was flushed survives; the clock goes on.
    void restart();

    // The wall clock runs from the start time by whole frames, start +
    // frames x interval, so that hours of frames add no drift; moving the
    // host's clock (HeadlessHost::setWallClock) starts it anew from there.
    void wait(double seconds);  // whole frames, rounded
    void frames(long long n = 1);
    void tap(float x, float y);  // down, one frame, up, one frame
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10);
    void down(int id, float x, float y);  // each followed by one frame
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void cancel(int id, float x, float y);
    void back();  // the back key, then one frame
    // The mouse wheel turned by (dx, dy) notches at a canvas point, then
    // one frame.
    void wheel(float x, float y, float dx, float dy);
    // The window resized to `px` pixels: the game fits itself to it anew.
    void resize(eng::Size px);
    void background();
    void foreground();
    // The host's answers, as the host would give them, from this thread.
    void purchase(bool ok);
    void video(bool ok);

    // Canvas units -> the scene's space: the canvas is centred in the
    // visible area by the screen offset that every scene's layer carries.
    eng::Vec2 canvasToWorld(eng::Vec2 canvas) const;
    // Virtual seconds of the frames run since the launch.
    double elapsed() const;

    // The running scene's layer, or null.
    static SceneFrame* frame();
    template <class T>
    static T* layer() {
        return dynamic_cast<T*>(frame());
    }
    static std::string sceneName();  // className() of frame(), or ""
    // The scene class of level n, "S001" to "S031".
    static std::string levelSceneName(int n);

    // Nodes of the running scene, depth first.
    std::vector<eng::Node*> findAll(const std::string& kind) const;
    eng::Sprite* findSprite(const std::string& imagePath) const;  // first, or null
    eng::Label* findLabel(const std::string& text) const;         // first, or null

    eng::RecordingAudio& audio();
    // Every host request so far: "showAdmob false", "showBuyItem 3", ...
    const std::vector<std::string>& hostRequests() const;
    void clearHostRequests();
    const std::string& dataDir() const { return opts_.dataDir; }
    eng::HeadlessHost& host() { return *host_; }

private:
    void makeHost();
    void touch(void (eng::HeadlessHost::*phase)(int, eng::Vec2), int id, float x, float y);

    Options opts_;
    bool ownDir_ = false;
    std::unique_ptr<eng::HeadlessHost> host_;
    std::unique_ptr<AppDelegate> app_;
    struct Recorder;
    std::unique_ptr<Recorder> recorder_;
    double clockBase_ = 0;     // the clock when the frame count below began
    long long sinceBase_ = 0;  // frames since then
    double lastClock_ = 0;     // the host's clock as the last frame left it
    long long framesRun_ = 0;  // since the launch
};
