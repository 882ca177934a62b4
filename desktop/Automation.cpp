/*
 * Runs a scripted session of the game without a window and turns its outcome into an exit status.
 * The run function checks options, script, data folder, font and output folder before anything
 * starts, so a refusal (status 2) comes before the game is launched. A Runner then launches the
 * game in a headless host and executes the commands in order, and the first one that fails ends
 * the run with status 1. Game time moves only by counted frames, and the wall clock, the reported
 * time and the length of a wait all derive from that count and the frame interval. Expect and dump
 * read a fresh state snapshot, which includes the requests the game made to its host.
 */
#include "Automation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "AutomationScript.h"
#include "Outputs.h"
#include "StateDump.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/HostRequest.h"
#include "core/TradeHelper.h"
#include "eng/Desktop.h"
#include "eng/Engine.h"
#include "eng/Headless.h"

#ifndef BRAINVALE_ASSET_DIR
// Used when no asset folder is given in the options; a relative path like this one depends on the
// working directory.
#define BRAINVALE_ASSET_DIR "assets"
#endif

namespace automation {

namespace {

// The host activity of this mode answers nothing: it writes each request
// down, and videos and purchases end only by the script's own commands.
class RecordingBridge : public HostBridge {
public:
    void call(const char* name, const char* sig, int arg) override {
        requests.push_back(hostrequest::describe(name, sig, arg));
    }
    std::vector<std::string> requests;
};

// The script's text, line by line; a script that cannot be opened or is a
// folder is refused with why.
Script loadScript(const std::string& source, std::string& why) {
    // Standard input is not opened here, so it is not closed here either.
    if (source == "-") return readScript(stdin);
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (!f) {
        why = "cannot read the script \"" + source + "\": " + std::strerror(errno);
        return {};
    }
    // On POSIX systems fopen can open a folder for reading and only the reads fail, so without
    // this check a folder could pass for an empty script.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        why = "--script \"" + source + "\" is a folder, not a script";
        return {};
    }
    Script s = readScript(f);
    std::fclose(f);
    return s;
}

// Owns the running game and carries the frame count from one command to the next. It must be
// launched successfully before execute is called, because dt_ is zero until then.
class Runner {
public:
    // The output folder is kept by reference, so it must outlive the runner; run declares it first
    // for that reason.
    Runner(const eng::HeadlessOptions& ho, const OutputFolder& out)
        : start_(ho.startTime), out_(out), host_(ho) {}

    // The body runs before any member is destroyed, so the bridge is unregistered while it still
    // exists. The comparison leaves a bridge alone that someone else has installed since.
    ~Runner() {
        if (TradeHelper::getBridge() == &bridge_) TradeHelper::setBridge(nullptr);
        TradeHelper::discardPending();
    }

    // The bridge goes in before the host launches, so that requests made during start-up are
    // recorded too. The interval is read after the launch, and zero is refused because a wait
    // divides by it.
    bool launch() {
        TradeHelper::setBridge(&bridge_);
        if (!host_.launch(app_)) return false;
        dt_ = eng::Director::getInstance()->getAnimationInterval();
        return dt_ > 0;
    }

    // 0, or the exit status the run ends with.
    int execute(const Command& c) {
        // Any command but an expect may change what the frame shows.
        if (c.op != Op::Expect) rendered_ = false;
        switch (c.op) {
            case Op::Wait:
                // Rounds to the nearest whole frame: at an interval of 1/60 s, a wait of 0.5 steps
                // 30 frames, while 0.005 is 0.3 of a frame and steps none.
                frames(std::llround(c.seconds / dt_));
                break;
            case Op::Tap:
                // Each touch call steps a frame, so the game sees the finger down for one frame
                // before it lifts; a tap takes two frames.
                touch(Phase::Down, 0, c.x, c.y);
                touch(Phase::Up, 0, c.x, c.y);
                break;
            case Op::Drag:
                touch(Phase::Down, 0, c.x, c.y);
                // Starting at 1 and including c.steps makes the last move land exactly on the end
                // point. From x 0 to 100 in 4 steps the moves are at 25, 50, 75 and 100; with the
                // press and the release the drag takes 6 frames.
                for (int i = 1; i <= c.steps; ++i) {
                    float t = static_cast<float>(i) / static_cast<float>(c.steps);
                    touch(Phase::Move, 0, c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t);
                }
                touch(Phase::Up, 0, c.x2, c.y2);
                break;
            case Op::Down:
                // The ID comes from the script, so several fingers can be held at once. Tap and
                // drag use ID 0, so a script that holds 0 down should not mix them in.
                touch(Phase::Down, c.id, c.x, c.y);
                break;
            case Op::Move:
                touch(Phase::Move, c.id, c.x, c.y);
                break;
            case Op::Up:
                touch(Phase::Up, c.id, c.x, c.y);
                break;
            case Op::Cancel:
                touch(Phase::Cancel, c.id, c.x, c.y);
                break;
            case Op::Back:
                host_.keyBack();
                // Gives the game a frame to act on the key. The background, foreground, video and
                // purchase commands do not advance the frame count, so a script adds a wait when
                // it wants frames after them.
                frames(1);
                break;
            case Op::Background:
                host_.enterBackground();
                break;
            case Op::Foreground:
                host_.enterForeground();
                break;
            case Op::Video:
                TradeHelper::onRewardsAds(c.ok ? 1 : 0);
                break;
            case Op::Purchase:
                TradeHelper::onBuyedItems(c.ok ? 1 : 0);
                break;
            case Op::Screenshot: {
                std::string png;
                // An empty string from the write means success. The file is written only when the
                // picture was made.
                std::string why = host_.screenshotPng(png) ? out_.write(c.path, png)
                                                           : "the picture could not be made";
                if (!why.empty()) {
                    std::fprintf(stderr, "line %d: cannot write the screenshot %s: %s\n", c.line,
                                 c.path.c_str(), why.c_str());
                    return 1;
                }
                break;
            }
            case Op::Dump:
                return dump(c);
            case Op::Expect:
                return expect(c);
        }
        return 0;
    }

private:
    enum class Phase { Down, Move, Up, Cancel };

    // Canvas units to the scene's space: the canvas is centred in the
    // visible area by the screen offset that every scene's layer carries.
    static eng::Vec2 world(float x, float y) { return eng::Vec2(x, y) + AppDelegate::screenOffset; }

    // Delivers one touch event, given in canvas units, and then steps one frame, so that two
    // events never fall into the same frame.
    void touch(Phase phase, int id, float x, float y) {
        eng::Vec2 w = world(x, y);
        switch (phase) {
            case Phase::Down:
                host_.touchDown(id, w);
                break;
            case Phase::Move:
                host_.touchMove(id, w);
                break;
            case Phase::Up:
                host_.touchUp(id, w);
                break;
            case Phase::Cancel:
                host_.touchCancel(id, w);
                break;
        }
        frames(1);
    }

    // The wall clock is set from the frame count before every frame, so
    // that hours of frames add no rounding drift.
    void frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            // Frame k gets start_ + k * dt_, so the very first frame sees the start time itself.
            // Setting the clock after the step would leave each frame with the time of the one
            // before.
            host_.setWallClock(start_ + static_cast<double>(frames_) * dt_);
            host_.step(1);
            ++frames_;
        }
    }

    // Hands stateJson pointers to the live request lists, not copies. The time is seconds of play
    // since the start, not the wall clock. The cast is needed because this method is const while
    // host_.recorder() is called on a non-const host; the list is only passed on for reading.
    Json state() const {
        StateInputs in;
        in.time = static_cast<double>(frames_) * dt_;
        in.host = &bridge_.requests;
        in.audio = &const_cast<eng::HeadlessHost&>(host_).recorder().requests();
        return stateJson(in);
    }

    // Writes the state as indented JSON to standard output for "-", else to the output folder; a
    // failure ends the run with status 1.
    int dump(const Command& c) const {
        std::string text = state().dump(2) + "\n";
        const bool toStdout = c.path == "-";
        std::string why = toStdout ? writeStdout(text) : out_.write(c.path, text);
        if (why.empty()) return 0;
        std::fprintf(stderr, "line %d: cannot write the dump %s: %s\n", c.line,
                     toStdout ? "to standard output" : c.path.c_str(), why.c_str());
        return 1;
    }

    // The canvas point names the canvas unit square from (x, y) to
    // (x + 1, y + 1); its centre is sampled, so a point reads the same
    // pixel at the canvas size and nearby ones on other screens.
    int expectPixel(const Command& c) {
        const eng::View* view = eng::Director::getInstance()->getView();
        eng::Vec2 px = view->worldToScreen(world(c.x + 0.5f, c.y + 0.5f));
        // Floor, not a plain cast: a cast would turn -0.3 into column 0, inside the frame, while
        // floor gives -1.
        int col = static_cast<int>(std::floor(px.x)), row = static_cast<int>(std::floor(px.y));
        // Renders only when a command since the last rendering may have changed the picture.
        if (!rendered_ && !host_.render()) {
            std::fprintf(stderr, "line %d: cannot render the frame\n", c.line);
            return 1;
        }
        rendered_ = true;
        eng::Color4 found;
        if (!host_.readPixel(col, row, found)) {
            std::fprintf(stderr, "line %d: expect failed: pixel %g %g is outside the frame\n",
                         c.line, c.x, c.y);
            return 1;
        }
        // Splits RRGGBB into its channels: FF8000 gives 255, 128 and 0.
        const int want[3] = {int(c.rgb >> 16 & 0xff), int(c.rgb >> 8 & 0xff), int(c.rgb & 0xff)};
        const int got[3] = {found.r, found.g, found.b};
        bool met = true;
        // The tolerance holds for each channel on its own: with 2, a wanted 128 accepts 126 to
        // 130, and one channel beyond that fails the pixel.
        for (int i = 0; i < 3; ++i) met = met && std::abs(got[i] - want[i]) <= c.tolerance;
        if (met) return 0;
        std::fprintf(stderr,
                     "line %d: expect failed: pixel %g %g is %02X%02X%02X, wanted %06X"
                     " (tolerance %d)\n",
                     c.line, c.x, c.y, got[0], got[1], got[2], c.rgb, c.tolerance);
        return 1;
    }

    // Compares one state entry with the wanted text. Strings are compared character by character
    // and need no quotes in the script; other values are compared as JSON.
    int expect(const Command& c) {
        if (c.key == "pixel") return expectPixel(c);
        Json all = state();
        // The reference points into the local snapshot, which lives until the method returns.
        // Indexing this way yields null for an absent key instead of throwing.
        const Json& actual = all[c.key];
        bool met;
        std::string shown;
        if (actual.is_string()) {
            shown = actual.get<std::string>();
            met = shown == c.value;
        } else {
            shown = actual.dump();
            // Comparing parsed values lets 30 match 30.0 and ignores spacing in objects. With
            // exceptions turned off, text that is not JSON gives a discarded value, so the
            // expectation fails with a message instead of throwing.
            met = actual == Json::parse(c.value, nullptr, false);
        }
        if (met) return 0;
        std::fprintf(stderr, "line %d: expect failed: %s is %s, wanted %s\n", c.line, c.key.c_str(),
                     shown.c_str(), c.value.c_str());
        return 1;
    }

    double start_;
    const OutputFolder& out_;
    double dt_ = 0;
    // Frames stepped so far over the whole run; it is never reset, since both clocks are computed
    // from it.
    long long frames_ = 0;
    bool rendered_ = false;  // the host's frame shows the state as it is now
    // Declared before the delegate and the host, so it is destroyed after both.
    RecordingBridge bridge_;
    // The host goes before the delegate: it releases every scene first.
    AppDelegate app_;
    eng::HeadlessHost host_;
};

// Status 2 marks a run that was refused before it began, as opposed to 1 for one that failed on
// the way.
int refuse(const std::string& why) {
    std::fprintf(stderr, "brainvale: %s\n", why.c_str());
    return 2;
}

}  // namespace

// Locks the settings file of the data folder; an empty result means the lock is held, otherwise
// the text says why not.
std::string claimDataFolder(const std::string& dir) {
    std::string why;
    eng::Settings::getInstance()->lock(eng::Runtime::settingsPath(AppDelegate::config(), dir), why);
    return why;
}

// Returns an empty string when the font can be used. As a side effect it sets the asset root for
// the whole process.
std::string fontProblem(const std::string& assetRoot) {
    eng::Assets::setRoot(assetRoot);
    auto full = eng::Assets::resolve(ControlData::kFont);
    std::string why = full ? eng::fontProblem(*full) : "refused";
    if (why.empty()) return why;
    return std::string("the font ") + ControlData::kFont + " in \"" + assetRoot +
           "\" cannot draw text: " + why;
}

int run(const Options& opts) {
    eng::HeadlessOptions ho;
    ho.config = AppDelegate::config();
    ho.assetRoot = opts.assets.empty() ? BRAINVALE_ASSET_DIR : opts.assets;
    ho.startTime = kDefaultNow;
    if (!opts.screen.empty()) {
        int w = 0, h = 0;
        if (!parseScreenSize(opts.screen, w, h)) return refuse(screenProblem(opts.screen));
        ho.frameSize = eng::Size(static_cast<float>(w), static_cast<float>(h));
    }
    // Overwrites the default start time only when the option is given.
    if (!opts.now.empty() && !parseSeconds(opts.now, ho.startTime))
        return refuse(nowProblem(opts.now));

    const std::string source = opts.script.empty() ? "-" : opts.script;
    std::string why;
    // Two kinds of failure are kept apart: why is set when the script could not be read,
    // script.error when its text is wrong.
    Script script = loadScript(source, why);
    if (!why.empty()) return refuse(why);
    const char* shownSource = source == "-" ? "stdin" : source.c_str();
    if (!script.ok()) {
        std::fprintf(stderr, "%s: %s\n", shownSource, script.error.c_str());
        return 2;
    }
    // Found before the game starts, so a long script does not fail only on reaching its first
    // screenshot.
    if (int line = script.firstFileOutput(); line && opts.outputDir.empty()) {
        std::fprintf(stderr,
                     "%s: line %d: writes a file, but no folder for it was named: give "
                     "--output-dir DIR\n",
                     shownSource, line);
        return 2;
    }

    ho.dataDir = opts.dataDir.empty() ? eng::userDataDir(ho.config.dataFolderName) : opts.dataDir;
    // The folder is claimed before the runner is built, so a folder that cannot be locked stops
    // the run before the game uses it.
    if (std::string held = claimDataFolder(ho.dataDir); !held.empty()) return refuse(held);
    if (std::string font = fontProblem(ho.assetRoot); !font.empty()) return refuse(font);
    OutputFolder out;
    if (!opts.outputDir.empty() && !out.open(opts.outputDir, ho.dataDir, why)) return refuse(why);

    Runner runner(ho, out);
    if (!runner.launch()) {
        std::fprintf(stderr, "brainvale: the game did not start\n");
        return 1;
    }
    // Returning early still destroys the runner, which detaches the bridge.
    for (const Command& c : script.commands)
        if (int status = runner.execute(c)) return status;
    return 0;
}

}  // namespace automation
