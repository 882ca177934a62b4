#include "Automation.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "AutomationScript.h"
#include "GameDriver.h"
#include "Outputs.h"
#include "StateDump.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/HostRequest.h"
#include "core/TradeHelper.h"
#include "eng/Engine.h"
#include "eng/Headless.h"
#include "eng/Startup.h"

#ifndef BRAINVALE_ASSET_DIR
// A relative path, so without a build's own definition the assets are looked for from the working
// directory.
#define BRAINVALE_ASSET_DIR "assets"
#endif

namespace automation {

namespace {

// The script's text, line by line; a script that cannot be opened or is a
// folder is refused with why.
Script loadScript(const std::string& source, std::string& why) {
    // Standard input is left open, as it was not opened here; a file is closed on both ways out
    // below.
    if (source == "-") return readScript(stdin);
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (!f) {
        why = "cannot read the script \"" + source + "\": " + std::strerror(errno);
        return {};
    }
    // On POSIX systems opening a folder for reading can succeed, with just the later read failing,
    // so the kind is checked on the open file. If fstat itself fails, the read goes ahead.
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        why = "--script \"" + source + "\" is a folder, not a script";
        return {};
    }
    // A bad line is reported inside the returned Script and not in `why`, so run() has to check
    // both.
    Script s = readScript(f);
    std::fclose(f);
    return s;
}

// Executes commands against one driver. The output folder is held by reference and must outlive
// the runner.
class Runner {
public:
    Runner(const GameDriver::Options& o, const OutputFolder& out) : out_(out), game_(o) {}

    // The driver must start and the director must then have a positive frame interval; otherwise
    // run() reports that the game did not start.
    bool launch() {
        return game_.launch() && eng::Director::getInstance()->getAnimationInterval() > 0;
    }

    // 0, or the exit status the run ends with.
    int execute(const Command& c) {
        // Any command but an expect may change what the frame shows.
        if (c.op != Op::Expect) rendered_ = false;
        // Input cases break to the shared return 0; the cases that write or compare are the ones
        // that can end the run with 1.
        switch (c.op) {
            case Op::Wait:
                game_.wait(c.seconds);
                break;
            case Op::Tap:
                game_.tap(c.x, c.y);
                break;
            case Op::Drag:
                game_.drag(eng::Vec2(c.x, c.y), eng::Vec2(c.x2, c.y2), c.steps);
                break;
            case Op::Down:
                game_.down(c.id, c.x, c.y);
                break;
            case Op::Move:
                game_.move(c.id, c.x, c.y);
                break;
            case Op::Up:
                game_.up(c.id, c.x, c.y);
                break;
            case Op::Cancel:
                game_.cancel(c.id, c.x, c.y);
                break;
            case Op::Now:
            case Op::Screen:
            case Op::Setting:
                break;  // taken before the launch
            case Op::Back:
                game_.back();
                break;
            case Op::Wheel:
                // x2 and y2 carry the wheel's DX and DY here, while for a drag they are the end
                // point.
                game_.wheel(c.x, c.y, c.x2, c.y2);
                break;
            case Op::Resize:
                game_.resize(eng::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
                break;
            case Op::Background:
                game_.background();
                break;
            case Op::Foreground:
                game_.foreground();
                break;
            case Op::Video:
                game_.video(c.ok);
                break;
            case Op::Purchase:
                game_.purchase(c.ok);
                break;
            case Op::Screenshot: {
                std::string png;
                // An empty reason means success, so a picture that could not be made and a write
                // that failed share the report below.
                std::string why = game_.host().screenshotPng(png) ? out_.write(c.path, png)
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
    // Built anew for each dump and state expect, so both see the values of the moment they run, in
    // the same JSON form.
    Json state() {
        StateInputs in;
        in.time = game_.elapsed();
        in.host = &game_.hostRequests();
        in.audio = &game_.audio().requests();
        return stateJson(in);
    }

    // The path "-" needs no output folder. Failure messages go to standard error, so they do not
    // mix with a dump on standard output.
    int dump(const Command& c) {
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
        // The point goes from canvas to world to screen. With one pixel per canvas unit and no
        // offset, x 100 is sampled at 100.5 and floor gives column 100; at half that size 50.25
        // gives 50. A plain cast would turn -0.3 into column 0, where floor keeps it outside the
        // frame as -1.
        const eng::View* view = eng::Director::getInstance()->getView();
        eng::Vec2 px = view->worldToScreen(game_.canvasToWorld(eng::Vec2(c.x + 0.5f, c.y + 0.5f)));
        int col = static_cast<int>(std::floor(px.x)), row = static_cast<int>(std::floor(px.y));
        eng::HeadlessHost& host = game_.host();
        // Pixel expects in a row share one rendered frame, since execute() drops the flag only for
        // other commands. A failed render leaves it false.
        if (!rendered_ && !host.render()) {
            std::fprintf(stderr, "line %d: cannot render the frame\n", c.line);
            return 1;
        }
        rendered_ = true;
        eng::Color4 found;
        if (!host.readPixel(col, row, found)) {
            std::fprintf(stderr, "line %d: expect failed: pixel %g %g is outside the frame\n",
                         c.line, c.x, c.y);
            return 1;
        }
        // FF8000 unpacks to 255, 128, 0. The tolerance holds for each channel by itself, so with 2
        // a found FD8202 still passes. Alpha is not compared.
        const int want[3] = {int(c.rgb >> 16 & 0xff), int(c.rgb >> 8 & 0xff), int(c.rgb & 0xff)};
        const int got[3] = {found.r, found.g, found.b};
        bool met = true;
        for (int i = 0; i < 3; ++i) met = met && std::abs(got[i] - want[i]) <= c.tolerance;
        if (met) return 0;
        std::fprintf(stderr,
                     "line %d: expect failed: pixel %g %g is %02X%02X%02X, wanted %06X"
                     " (tolerance %d)\n",
                     c.line, c.x, c.y, got[0], got[1], got[2], c.rgb, c.tolerance);
        return 1;
    }

    // "pixel" is not a key of the state, so it is sent off before the lookup. The other keys were
    // checked against stateKeys() when the script was parsed.
    int expect(const Command& c) {
        if (c.key == "pixel") return expectPixel(c);
        Json all = state();
        // Refers into the local `all`, which has to stay until the message is printed.
        const Json& actual = all[c.key];
        bool met;
        std::string shown;
        if (actual.is_string()) {
            shown = actual.get<std::string>();
            met = shown == c.value;
        } else {
            // Compared as JSON values, so 1.0 meets 1 and spacing does not matter. A key marked as
            // text skips the JSON check at parsing, so its value may not parse here; with
            // exceptions off that gives a discarded value, which equals nothing.
            shown = actual.dump();
            met = actual == Json::parse(c.value, nullptr, false);
        }
        if (met) return 0;
        std::fprintf(stderr, "line %d: expect failed: %s is %s, wanted %s\n", c.line, c.key.c_str(),
                     shown.c_str(), c.value.c_str());
        return 1;
    }

    const OutputFolder& out_;
    bool rendered_ = false;  // the host's frame shows the state as it is now
    GameDriver game_;
};

// Returns the status as well as printing, so that a check can refuse in one statement.
int refuse(const std::string& why) {
    std::fprintf(stderr, "brainvale: %s\n", why.c_str());
    return 2;
}

// The saved game a script starts from, written where the launch reads it.
std::string writeSave(const Script& script, const std::string& dataDir) {
    const eng::AppConfig config = AppDelegate::config();
    const std::string file = eng::Runtime::settingsPath(config, dataDir);
    struct stat st {};
    // Keeps a save already in a named data folder from being overwritten. The scratch folder of
    // run() starts empty.
    if (::stat(file.c_str(), &st) == 0)
        return "the script starts from a saved game of its own, but the data folder \"" + dataDir +
               "\" holds one already: give --data-dir a new folder, or leave it out";
    eng::Settings* store = eng::Settings::getInstance();
    if (!store->open(file, config.settingsHeader)) return "the saved game cannot be written";
    // Applied in script order, so for a key given twice the later value is set last.
    for (const Command& c : script.commands) {
        if (c.op != Op::Setting) continue;
        switch (c.type) {
            // `number` carries all three types: a bool is 1 or 0, and a double holds any 32-bit
            // int exactly.
            case Command::Type::Bool:
                store->setBoolForKey(c.key, c.number != 0);
                break;
            case Command::Type::Int:
                store->setIntegerForKey(c.key, static_cast<int>(c.number));
                break;
            case Command::Type::Double:
                store->setDoubleForKey(c.key, c.number);
                break;
        }
    }
    store->flush();
    // flush() gives no result that is used here; the file being there is what counts as written.
    if (::stat(file.c_str(), &st) != 0)
        return "the saved game cannot be written in \"" + dataDir + "\"";
    return {};
}

// The scratch folder of the run, for the signal handler below.
char gScratch[4096];

// Empties and removes gScratch (files only: the settings store makes no
// folders), then ends the process by the signal it got. Only system calls
// here: it runs inside a signal handler.
void removeScratchAndEnd(int sig) {
    for (int attempt = 0; attempt < 3 && ::rmdir(gScratch) != 0; ++attempt) {
        const int dir = ::open(gScratch, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) break;
        alignas(dirent64) char buf[4096];
        for (ssize_t n;
             (n = ::getdents64(dir, reinterpret_cast<dirent64*>(buf), sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const dirent64*>(buf + at);
                at += e->d_reclen;
                if (e->d_type != DT_DIR) ::unlinkat(dir, e->d_name, 0);
            }
        }
        ::close(dir);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// A folder of its own for a run, gone with it: at its end, and when a
// signal ends it (Ctrl+C, a closed terminal, kill).
struct ScratchFolder {
    std::string path;
    bool make(std::string& why) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brainvale-replay-XXXXXX").string();
        if (pattern.size() >= sizeof gScratch || !mkdtemp(pattern.data())) {
            why = std::string("cannot make a folder to replay in: ") + std::strerror(errno);
            return false;
        }
        path = pattern;
        std::memcpy(gScratch, path.c_str(), path.size() + 1);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, removeScratchAndEnd);
        return true;
    }
    ~ScratchFolder() {
        if (path.empty()) return;
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int run(const Options& opts) {
    GameDriver::Options ho;
    ho.assetRoot = opts.assets.empty() ? BRAINVALE_ASSET_DIR : opts.assets;
    ho.startTime = kDefaultNow;
    int screenW = 0, screenH = 0;
    if (!opts.screen.empty() && !parseScreenSize(opts.screen, screenW, screenH))
        return refuse(screenProblem(opts.screen));
    double now = kDefaultNow;
    if (!opts.now.empty() && !parseSeconds(opts.now, now)) return refuse(nowProblem(opts.now));

    const std::string source = opts.script.empty() ? "-" : opts.script;
    if (source == "-" && ::isatty(0))
        std::fprintf(stderr,
                     "brainvale: reading commands from standard input, one a line, until it ends "
                     "(Ctrl+D): wait 1, tap 540 620, dump - ...\n");
    std::string why;
    Script script = loadScript(source, why);
    if (!why.empty()) return refuse(why);
    const char* shownSource = source == "-" ? "stdin" : source.c_str();
    if (!script.ok()) {
        std::fprintf(stderr, "%s: %s\n", shownSource, script.error.c_str());
        return 2;
    }
    if (int line = script.firstFileOutput(); line && opts.outputDir.empty()) {
        std::fprintf(stderr,
                     "%s: line %d: writes a file, but no folder for it was named: give "
                     "--output-dir DIR\n",
                     shownSource, line);
        return 2;
    }

    // Nothing the user names may be written in a game data folder: refused
    // before anything starts.
    if (!opts.outputDir.empty()) {
        const std::vector<std::string> dataFolders = gameDataFolders(
            opts.dataDir.empty() ? eng::userDataDir(AppDelegate::config().dataFolderName)
                                 : opts.dataDir);
        if (std::string why = dataFolderProblem("--output-dir \"" + opts.outputDir + "\"",
                                                opts.outputDir, dataFolders);
            !why.empty())
            return refuse(why);
        for (const Command& c : script.commands) {
            if ((c.op != Op::Screenshot && c.op != Op::Dump) || c.path == "-") continue;
            std::string why =
                dataFolderProblem("\"" + c.path + "\"", opts.outputDir + "/" + c.path, dataFolders);
            if (why.empty()) continue;
            std::fprintf(stderr, "%s: line %d: %s\n", shownSource, c.line, why.c_str());
            return 2;
        }
    }

    // The command line holds over the script's own start.
    for (const Command& c : script.commands) {
        if (c.op == Op::Now && opts.now.empty()) now = c.seconds;
        if (c.op == Op::Screen && opts.screen.empty()) {
            screenW = c.width;
            screenH = c.height;
        }
    }
    ho.startTime = now;
    if (screenW > 0)
        ho.screen = eng::Size(static_cast<float>(screenW), static_cast<float>(screenH));

    // A recorded session carries the save it began from; played on the
    // player's own folder it would replace their progress.
    ScratchFolder scratch;
    const bool ownSave = script.startsFromASave();
    if (ownSave && opts.dataDir.empty() && !scratch.make(why)) return refuse(why);
    ho.dataDir = !scratch.path.empty()  ? scratch.path
                 : opts.dataDir.empty() ? eng::userDataDir(AppDelegate::config().dataFolderName)
                                        : opts.dataDir;
    if (std::string held = eng::claimDataFolder(AppDelegate::config(), ho.dataDir); !held.empty())
        return refuse(held);
    if (std::string assets = eng::assetsProblem(AppDelegate::config(), ho.assetRoot);
        !assets.empty())
        return refuse(assets);
    if (ownSave) {
        if (std::string save = writeSave(script, ho.dataDir); !save.empty()) return refuse(save);
    }
    OutputFolder out;
    if (!opts.outputDir.empty() && !out.open(opts.outputDir, gameDataFolders(ho.dataDir), why))
        return refuse(why);

    Runner runner(ho, out);
    if (!runner.launch()) {
        std::fprintf(stderr, "brainvale: the game did not start\n");
        return 1;
    }
    for (const Command& c : script.commands)
        if (int status = runner.execute(c)) return status;
    return 0;
}

}  // namespace automation
