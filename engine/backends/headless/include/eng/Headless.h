// The headless backend: no window, a virtual clock that only the caller
// moves, injected touches and keys, recorded audio, and software rendering
// to PNG on request. Tests and the automation mode run on it.
#pragma once

#include <memory>
#include <string>

#include "eng/Audio.h"
#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Runtime.h"

namespace eng {

struct HeadlessOptions {
    AppConfig config;                 // the application's names and defaults
    Size frameSize;                   // pixels; empty: the config's design size
    std::string assetRoot;            // empty: keep the current root
    std::string dataDir;              // where the settings file lives; required
    double startTime = 1767225600.0;  // virtual wall clock at start (2026-01-01)
};

class HeadlessHost : public Platform {
public:
    // The view, the platform and the asset root are installed from here on,
    // so scenes can be built before the launch.
    explicit HeadlessHost(HeadlessOptions opts);
    // Resets the director (releases every scene, node and texture).
    ~HeadlessHost() override;

    // The start-up (settings file, launch events of `app`); false when the
    // data folder is refused or the application did not launch.
    bool launch(Application& app);
    // Application events.
    void enterBackground();
    void enterForeground();

    // Runs `frames` frames; each advances the virtual clock by the
    // animation interval (even while the animation is stopped).
    void step(int frames = 1);
    // Runs as many frames as `seconds` takes (rounded to the nearest frame).
    void advance(double seconds);
    // Moves the virtual wall clock without running frames.
    void setWallClock(double t) { clock_ = t; }

    // Touches and keys, in world (design) units, y up. Each is dispatched
    // at once; no frame runs.
    void touchDown(int id, Vec2 world);
    void touchMove(int id, Vec2 world);
    void touchUp(int id, Vec2 world);
    void touchCancel(int id, Vec2 world);
    void keyBack();
    // The mouse wheel turned by `notches` with the pointer at `world`.
    void wheel(Vec2 world, Vec2 notches);

    // Renders the running scene at the frame size and writes a PNG.
    bool screenshot(const std::string& pngPath);
    // Renders the running scene as screenshot() does and keeps the frame
    // for readPixel.
    bool render();
    // Pixel (x, y) of the last rendered frame, in screen pixels (origin
    // top-left); false outside the frame or before anything was rendered.
    bool readPixel(int x, int y, Color4& out) const;
    // The same picture as the bytes of a PNG file, for callers that write
    // it out themselves.
    bool screenshotPng(std::string& png);
    RecordingAudio& recorder() { return audio_; }

    // Platform
    double wallClock() const override { return clock_; }
    // Records every request (recorder()) and reports a missing or broken
    // sound file once, as a real player would.
    AudioPlayer& audio() override;
    Graphics& graphics() override;
    std::string dataDir() const override { return opts_.dataDir; }

private:
    HeadlessOptions opts_;
    double clock_;
    RecordingAudio audio_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    // Last: it goes first, releasing every scene while the rest is here.
    Runtime runtime_;
};

}  // namespace eng
