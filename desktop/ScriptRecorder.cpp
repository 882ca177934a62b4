/*
 * Game events turn into script lines, and the quiet frames between them turn into waits. frame()
 * only counts; command(), which every event goes through, writes the count out just before its own
 * line. started() has to come after open() and before the first event, since it writes the head of
 * the script and sets the interval the waits are computed with. touch() and wheel() return the
 * point the session must use instead of the one passed in.
 */
#include "ScriptRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/AppDelegate.h"
#include "eng/Engine.h"

namespace {

// With 17 digits a double reads back as the same double; callers pass fewer where a short number
// is enough.
std::string number(double v, int digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Floats as the script reads them back: nine digits give the same float.
std::string coordinate(float v) {
    return number(v, 9);
}

std::string pixels(eng::Size px) {
    return std::to_string(std::lround(px.width)) + "x" + std::to_string(std::lround(px.height));
}

// A setting line separates its fields with spaces, so a key holding a space or a line break would
// garble the script.
bool plainKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (char ch : key)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'))
            return false;
    return true;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() {
    // Does nothing after an explicit finish(), which leaves out_ null.
    finish();
}

bool ScriptRecorder::open(const std::string& path, std::string& why) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        why = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

void ScriptRecorder::write(const std::string& text) {
    if (!out_ || failed_) return;
    // Flushed at each write, so a session that crashes still leaves its script up to the last
    // command.
    if (std::fputs(text.c_str(), out_) < 0 || std::fflush(out_) != 0) {
        // The game plays on; the flag drops all later writes, so the message is logged once.
        failed_ = true;
        eng::log("recording: cannot write \"%s\": %s; the rest of the session is not recorded",
                 path_.c_str(), std::strerror(errno));
    }
}

void ScriptRecorder::command(const std::string& text, bool ownFrame) {
    if (waiting_ > 0) {
        // The wait a replay rounds back to the same number of frames.
        const double seconds = static_cast<double>(waiting_) * interval_;
        // Three frames at 0.025 s give "wait 0.075". Ten digits keep the line short; 17 are
        // written when ten do not divide back to the same count.
        std::string shown = number(seconds, 10);
        if (std::llround(std::strtod(shown.c_str(), nullptr) / interval_) != waiting_)
            shown = number(seconds, 17);
        write("wait " + shown + "\n");
        waiting_ = 0;
    }
    write(text + "\n");
    // When set, the next frame() call clears it instead of counting a frame that the replay
    // already runs for this command.
    frameTaken_ = ownFrame;
}

void ScriptRecorder::finish() {
    if (!out_) return;
    // A script comment, sent through command() so that the frames since the last event are still
    // written as a wait.
    command("# the end of the session", false);
    std::fclose(out_);
    out_ = nullptr;
}

void ScriptRecorder::started(double clock, eng::Size framePx) {
    const double interval = eng::Director::getInstance()->getAnimationInterval();
    if (interval > 0) interval_ = interval;
    write(
        "# A session played in the window, as the headless mode plays it again:\n"
        "#   brainvale --headless --script THIS-FILE\n"
        "now " +
        number(clock, 17) + "\n" + "screen " + pixels(framePx) + "\n");
    for (const auto& [key, v] : eng::Settings::getInstance()->all()) {
        if (!plainKey(key)) continue;  // none of the game's own
        switch (v.type) {
            case eng::Settings::Value::Type::Bool:
                write("setting " + key + " bool " + (v.b ? "true" : "false") + "\n");
                break;
            case eng::Settings::Value::Type::Int:
                write("setting " + key + " int " + std::to_string(v.i) + "\n");
                break;
            case eng::Settings::Value::Type::Double:
                write("setting " + key + " double " + number(v.d, 17) + "\n");
                break;
        }
    }
}

eng::Vec2 ScriptRecorder::snap(eng::Vec2 world, std::string& canvas) const {
    // The replay adds the screen offset to the canvas point; the session
    // gets the sum it will make, to the last bit.
    const eng::Vec2 offset = AppDelegate::screenOffset;
    const eng::Vec2 c = world - offset;
    canvas = coordinate(c.x) + " " + coordinate(c.y);
    return c + offset;
}

eng::Vec2 ScriptRecorder::touch(eng::TouchPhase phase, int id, eng::Vec2 world) {
    // Indexed by the phase's value, so the order must match eng::TouchPhase.
    static const char* const kPhase[] = {"down", "move", "up", "cancel"};
    std::string canvas;
    const eng::Vec2 out = snap(world, canvas);
    command(std::string(kPhase[static_cast<int>(phase)]) + " " + std::to_string(id) + " " + canvas,
            true);
    return out;
}

eng::Vec2 ScriptRecorder::wheel(eng::Vec2 world, eng::Vec2 notches) {
    std::string canvas;
    const eng::Vec2 out = snap(world, canvas);
    command("wheel " + canvas + " " + coordinate(notches.x) + " " + coordinate(notches.y), true);
    return out;
}

void ScriptRecorder::back() {
    command("back", true);
}

void ScriptRecorder::background() {
    command("background", false);
}

void ScriptRecorder::foreground() {
    command("foreground", false);
}

void ScriptRecorder::resized(eng::Size framePx) {
    command("resize " + pixels(framePx), false);
}

void ScriptRecorder::answered(bool purchase) {
    command(purchase ? "purchase ok" : "video ok", false);
}

void ScriptRecorder::frame() {
    ++frames_;
    // Four frames after a touch count as three waiting, because the first is the command's own; at
    // 0.025 s the next command then writes "wait 0.075".
    if (frameTaken_)
        frameTaken_ = false;
    else
        ++waiting_;
}
