// A session played in the window, written as a script of the headless
// mode as it goes: how it started (the clock, the frame size, the saved
// game), then each touch, back key, wheel turn, focus change, resize and
// host answer on the frame it reached the game, with the waits between.
// `brainvale --headless --script FILE` plays it again to the same state.
#pragma once

#include <cstdio>
#include <string>

#include "eng/Desktop.h"

class ScriptRecorder : public eng::SessionRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder() override;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Makes the file (replacing one of that name); false, with why, when it
    // cannot.
    bool open(const std::string& path, std::string& why);
    // Writes the frames since the last command and closes the file.
    void finish();
    // A host answer, just before the game gets it.
    void answered(bool purchase);
    // Frames run since the start.
    long long frames() const { return frames_; }

    void started(double clock, eng::Size framePx) override;
    eng::Vec2 touch(eng::TouchPhase phase, int id, eng::Vec2 world) override;
    eng::Vec2 wheel(eng::Vec2 world, eng::Vec2 notches) override;
    void back() override;
    void background() override;
    void foreground() override;
    void resized(eng::Size framePx) override;
    void frame() override;

private:
    // A command after the frames before it; `ownFrame`: the command runs
    // the next frame itself.
    void command(const std::string& text, bool ownFrame);
    void write(const std::string& text);
    // A world point as the canvas point a script names, and the world point
    // that canvas point makes again.
    eng::Vec2 snap(eng::Vec2 world, std::string& canvas) const;

    std::FILE* out_ = nullptr;
    std::string path_;
    double interval_ = 0.025;
    long long frames_ = 0;
    long long waiting_ = 0;    // frames not yet written as a wait
    bool frameTaken_ = false;  // the next frame is the last command's own
    bool failed_ = false;
};
