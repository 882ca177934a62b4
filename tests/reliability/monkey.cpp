// A random player: sends N events to the real game (headless) and checks
// the game's invariants after each one. Every event is also written, as it
// is sent, to an automation script that replays the run from the same start;
// the script is kept only when the run fails (or crashes).
//
//   brainvale_monkey --events N --seed S [--from-save] [--screen WxH] [--script FILE] [--keep]
//   brainvale_monkey --replay FILE [--from-save]   (runs a written script, checking)
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Invariants.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Fixed so that a run can be repeated: the game's clock starts here, the script header passes it
// on as --now, and savedGame() dates its stamp from it.
constexpr double kStartTime = 1767225600.0;

// main() fills this from the command line and makes sure that script is not empty before a Monkey
// gets it.
struct Options {
    long events = 10000;
    std::uint64_t seed = 1;
    bool fromSave = false;
    std::string script;
    std::string replay;               // a script to run instead of random events
    bool keep = false;                // keep the script even when every check held
    int width = 1080, height = 1920;  // the frame in pixels
};

// A game far along: levels open up to `level`, coins to spend, bonuses of
// the levels below it taken, some hints bought, the gift ready.
std::string savedGame(int level) {
    using V = eng::Settings::Value;
    std::map<std::string, V> v;
    // Each of these three helpers sets the type together with the one field that the type selects;
    // one without the other would store the wrong value.
    auto i = [](int x) {
        V r;
        r.type = V::Type::Int;
        r.i = x;
        return r;
    };
    auto b = [](bool x) {
        V r;
        r.type = V::Type::Bool;
        r.b = x;
        return r;
    };
    auto d = [](double x) {
        V r;
        r.type = V::Type::Double;
        r.d = x;
        return r;
    };
    v["vzq"] = i(level);
    v["vzw"] = i(700);
    v["vze"] = b(true);
    v["vzi"] = b(false);
    v["vzu"] = i(52);
    // 20000 seconds before the start, which is more than the 14400 that event() waits for the
    // gift.
    v["vzy"] = d(kStartTime - 20000);
    v["vzo"] = b(true);
    // Only levels below the open one: for level 4 this writes the keys for 1, 2 and 3.
    for (int l = 1; l < level; ++l) v["vzt" + std::to_string(l)] = b(false);
    // Every third level from 1 to 31, whatever level is open.
    for (int l = 1; l <= 31; l += 3) v["vzr" + std::to_string(l)] = b(true);
    return eng::Settings::serialize(v, AppDelegate::config().settingsHeader);
}

// One run of the game, random or replayed. Random events draw every choice from rng_, write the
// script line and only then act, with the same numbers in both, so that the script repeats what
// the game was sent.
class Monkey {
public:
    explicit Monkey(const Options& o) : opts_(o), rng_(o.seed) {}

    // Returns the exit status: 0 when every check held, 1 for a broken invariant, 2 when a file
    // cannot be written or a line cannot be replayed. The save and the script have to be in place
    // before play() launches the game.
    int run() {
        dataDir_ = makeDataDir();
        if (opts_.fromSave) {
            // Every level open for one seed in three; part way for the others.
            const int level = opts_.seed % 3 == 0 ? 31 : int(4 + opts_.seed % 27);
            // The level follows from the seed alone: seed 6 gives 31, seed 5 gives 4 + 5 = 9, and
            // the part-way levels lie in 4..30.
            std::ofstream(dataDir_ + "/settings.dat", std::ios::binary) << savedGame(level);
            // A second copy beside the script, because the data directory is removed at the end
            // and a replay needs the same start.
            std::ofstream(opts_.script + ".settings.dat", std::ios::binary) << savedGame(level);
        }
        out_ = std::fopen(opts_.script.c_str(), "w");
        if (!out_) {
            std::fprintf(stderr, "monkey: cannot write %s\n", opts_.script.c_str());
            return 2;
        }
        // Header lines begin with # so that replay() skips them.
        std::fprintf(out_, "# monkey seed %" PRIu64 ", %ld events%s\n", opts_.seed, opts_.events,
                     opts_.fromSave ? ", from a saved game" : ", from a fresh start");
        if (opts_.fromSave)
            std::fprintf(out_, "# start: copy %s.settings.dat to EMPTY_DIR/settings.dat\n",
                         fs::path(opts_.script).filename().c_str());
        std::fprintf(out_,
                     "# replay: brainvale --headless --now %.0f --screen %dx%d --data-dir "
                     "EMPTY_DIR --script THIS_FILE\n",
                     kStartTime, opts_.width, opts_.height);
        // The seed is repeated for the sake of the save, whose level is computed from it. With
        // --from-save and the default seed 1 the replay would start at level 5, whatever level the
        // run had.
        std::fprintf(
            out_,
            "# or, checking every line: brainvale_monkey --replay THIS_FILE --seed %" PRIu64
            "%s --screen %dx%d\n",
            opts_.seed, opts_.fromSave ? " --from-save" : "", opts_.width, opts_.height);

        int status = play();
        std::fclose(out_);
        // A failed run keeps both files, and a crash never gets this far, so its script stays too.
        if (status == 0 && !opts_.keep) {
            // With an error code remove() does not throw; a run from a fresh start has no saved
            // copy to delete.
            std::error_code ec;
            fs::remove(opts_.script, ec);
            fs::remove(opts_.script + ".settings.dat", ec);
        }
        fs::remove_all(dataDir_);
        return status;
    }

private:
    std::string makeDataDir() {
        // mkdtemp writes the real name over the X's, so it needs the string's own buffer, and
        // pattern holds the finished path afterwards.
        std::string pattern = (fs::temp_directory_path() / "brainvale-monkey-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

    // The attribute lets the compiler check the arguments against the format. It counts the hidden
    // this as 1, which makes fmt 2 and the first value 3.
    void line(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, fmt);
        std::vfprintf(out_, fmt, ap);
        va_end(ap);
        // Added here, so callers pass the text without a newline.
        std::fputc('\n', out_);
        // On disk before the event runs: a crash still leaves its replay.
        std::fflush(out_);
    }

    // Both ends are included. An added or removed draw shifts all later ones, so the same seed
    // then gives another run. The distributions also differ between standard libraries; the
    // script, not the seed, is the lasting record of a run.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Canvas point (whole design units) of a touchable node, or anywhere.
    eng::Vec2 aim() {
        // The other fifth, and any aim that finds no target, falls through to a random point
        // below.
        if (chance(0.8)) {
            // Buttons first: sprites outnumber them many times over. With a
            // dialog open, mostly what it shows.
            static const char* const kinds[] = {"MenuItem", "MenuItem", "Button", "Sprite"};
            // Null means the whole running scene.
            eng::Node* root = nullptr;
            // The chance is drawn only when a dialog is open; one time in five the aim still goes
            // to the whole scene, so what lies around the dialog gets touched too.
            if (auto* shell = h_->layer<LevelShell>())
                if (shell->header && shell->header->layerDialog && chance(0.8))
                    root = shell->header->layerDialog;
            std::vector<Target> targets;
            // A kind drawn at random may have no node on this screen, so up to four draws are made
            // before giving up on a target.
            for (int tries = 0; tries < 4 && targets.empty(); ++tries)
                collectTargets(root, kinds[uniform(0, 3)], targets);
            if (!targets.empty()) {
                const Target& t =
                    targets[static_cast<std::size_t>(uniform(0, int(targets.size()) - 1))];
                // Somewhere inside, mostly near the middle.
                float fx =
                    chance(0.7) ? 0.5f : std::uniform_real_distribution<float>(0.1f, 0.9f)(rng_);
                float fy =
                    chance(0.7) ? 0.5f : std::uniform_real_distribution<float>(0.1f, 0.9f)(rng_);
                eng::Vec2 c(t.box.origin.x + t.box.size.width * fx,
                            t.box.origin.y + t.box.size.height * fy);
                // Boxes are in world space but touches are sent in canvas units, so the offset
                // comes off: with an offset of 60, world 400 becomes 340. Rounding makes the point
                // sent to the game equal to the one that %.0f writes.
                c = c - AppDelegate::screenOffset;
                return eng::Vec2(std::round(c.x), std::round(c.y));
            }
        }
        // Reaches 20 units past each edge of the 1080 by 1920 canvas, so touches outside it occur
        // as well.
        return eng::Vec2(float(uniform(-20, 1100)), float(uniform(-20, 1940)));
    }

    struct Target {
        eng::Rect box;  // world space, clipped to what can be touched
    };

    // Visible nodes of `kind` under `root` (the running scene when null),
    // with the part of them a finger can reach: inside every scroll view
    // around them and on the screen.
    void collectTargets(eng::Node* root, const char* kind, std::vector<Target>& out) {
        std::vector<eng::Node*> nodes;
        if (root) {
            // A walk with a stack of its own; root is tested like its descendants.
            std::vector<eng::Node*> stack{root};
            while (!stack.empty()) {
                eng::Node* n = stack.back();
                stack.pop_back();
                if (n->kind() == kind) nodes.push_back(n);
                for (eng::Node* c : n->getChildren()) stack.push_back(c);
            }
        } else {
            nodes = h_->findAll(kind);
        }
        const eng::Vec2 o = AppDelegate::screenOffset;
        for (eng::Node* n : nodes) {
            // A node with no width has nothing to aim at, and neither has one hidden by itself or
            // by a parent.
            if (!n->isVisibleInTree() || n->getContentSize().width <= 0) continue;
            eng::Rect box = worldBox(n);
            // The canvas starts at the offset in world space, hence the shifted rectangle.
            clip(box, eng::Rect(o.x, o.y, 1080, 1920));
            // Each scroll view on the way up cuts the box further, so a row scrolled out of sight
            // shrinks to nothing.
            for (eng::Node* p = n->getParent(); p; p = p->getParent())
                if (p->kind() == "ScrollView") clip(box, worldBox(p));
            // Slivers under 4 units are left out, and with them the boxes that clipping has
            // reduced to size 0.
            if (box.size.width >= 4 && box.size.height >= 4) out.push_back({box});
        }
    }

    static eng::Rect worldBox(eng::Node* n) {
        eng::Size s = n->getContentSize();
        eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0));
        eng::Vec2 b = n->convertToWorldSpace(eng::Vec2(s.width, s.height));
        // In a mirrored node the far corner may land left of or below the near one; min and max
        // keep the size positive.
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return eng::Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
    }

    // Cuts r down to the part it shares with by: 50..150 against 100..400 leaves 100..150.
    // Rectangles that do not meet give a size of 0, not a negative one.
    static void clip(eng::Rect& r, const eng::Rect& by) {
        float x0 = std::max(r.origin.x, by.origin.x), y0 = std::max(r.origin.y, by.origin.y);
        float x1 = std::min(r.origin.x + r.size.width, by.origin.x + by.size.width);
        float y1 = std::min(r.origin.y + r.size.height, by.origin.y + by.size.height);
        r = eng::Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }

    // The script counts in seconds while the game is stepped in frames of 0.025 s: 40 frames are
    // written as "wait 1.000".
    void waitFrames(int n) {
        line("wait %.3f", n * 0.025);
        h_->frames(n);
    }

    // Sends exactly one event, so that play() can check the invariants after each and name the one
    // that broke them.
    void event() {
        // In the background only three things happen: a return to the foreground (4 in 10), time
        // passing (3 in 10) or an answer from the host (3 in 10). No touch or back key is sent
        // until the game is in front again.
        if (backgrounded_) {
            int k = uniform(0, 9);
            if (k < 4) {
                line("foreground");
                h_->foreground();
                backgrounded_ = false;
            } else if (k < 7) {
                waitFrames(uniform(1, 400));
            } else {
                hostCallback();
            }
            return;
        }
        if (auto* shell = h_->layer<LevelShell>())
            if (shell->header && std::string(shell->header->openDialogName()) == "pause" &&
                chance(0.3)) {
                // Scroll the level grid, so every level gets its turn.
                int y = uniform(940, 1060), from = uniform(100, 980);
                // A swipe of 200 to 900 units either way, held to the canvas: from 900 by +500
                // would be 1400 and becomes 1080.
                int to = std::clamp(from + (chance(0.5) ? 1 : -1) * uniform(200, 900), 0, 1080);
                line("drag %d %d %d %d %d", from, y, to, y, 6);
                h_->drag(eng::Vec2(float(from), float(y)), eng::Vec2(float(to), float(y)), 6);
                return;
            }
        // Shares out of 1000: 380 taps, 80 drags, 80 finger events, 40 back, 10 background, 50
        // host answers, 320 short waits, 39 longer ones and 1 very long one. A new event has to
        // take its share from a neighbour, since the bounds are cumulative.
        int k = uniform(0, 999);
        if (k < 380) {
            eng::Vec2 p = aim();
            line("tap %.0f %.0f", p.x, p.y);
            h_->tap(p.x, p.y);
        } else if (k < 460) {
            // Both ends are settled before the line is written. The ends are whole numbers in all
            // three cases, so the text loses nothing.
            eng::Vec2 a = aim();
            // To another target, a short way anywhere, or far along a row
            // (knobs and sliders).
            const int how = uniform(0, 2);
            eng::Vec2 b = how == 0 ? aim()
                          : how == 1
                              ? a + eng::Vec2(float(uniform(-300, 300)), float(uniform(-300, 300)))
                              : eng::Vec2(float(uniform(0, 1080)), a.y);
            int steps = uniform(1, 12);
            line("drag %.0f %.0f %.0f %.0f %d", a.x, a.y, b.x, b.y, steps);
            h_->drag(a, b, steps);
        } else if (k < 540) {
            finger();
        } else if (k < 580) {
            line("back");
            h_->back();
        } else if (k < 590) {
            line("background");
            h_->background();
            // From the next event on, the branch at the top takes over until a foreground event
            // clears this.
            backgrounded_ = true;
        } else if (k < 640) {
            hostCallback();
        } else if (k < 960) {
            waitFrames(uniform(1, 40));
        } else if (k < 999) {
            waitFrames(uniform(40, 400));
        } else if (chance(0.1)) {
            // Long enough for the gift now and then.
            int seconds = chance(0.3) ? 14400 : uniform(60, 7200);
            line("wait %d", seconds);
            h_->wait(seconds);
        } else {
            waitFrames(uniform(400, 1200));
        }
    }

    // Sent whether or not the game has asked for anything, in the foreground and in the
    // background, so answers also come unrequested.
    void hostCallback() {
        bool ok = chance(0.6);
        if (chance(0.5)) {
            line("video %s", ok ? "ok" : "fail");
            h_->video(ok);
        } else {
            line("purchase %s", ok ? "ok" : "fail");
            h_->purchase(ok);
        }
    }

    // Several fingers at once: ids 1 to 3 (taps and drags use 0).
    void finger() {
        int k = uniform(0, 9);
        // With no finger down a new one is the only choice; with one or two down it is 4 in 10,
        // and with three it is ruled out.
        if (fingers_.empty() || (k < 4 && fingers_.size() < 3)) {
            // The lowest free id: with 1 and 3 down, the new finger is 2.
            int id = 1;
            while (fingers_.count(id)) ++id;
            eng::Vec2 p = aim();
            fingers_[id] = p;
            line("down %d %.0f %.0f", id, p.x, p.y);
            h_->down(id, p.x, p.y);
            return;
        }
        auto it = fingers_.begin();
        std::advance(it, uniform(0, int(fingers_.size()) - 1));
        int id = it->first;
        // Relative to the finger's last point. Whole steps from a whole point stay whole, so the
        // script holds the exact position.
        eng::Vec2 p = it->second + eng::Vec2(float(uniform(-120, 120)), float(uniform(-120, 120)));
        // With three fingers down 7 in 10 are moves; with fewer, values under 4 went to a new
        // finger above and only 4 to 6 are left for moving.
        if (k < 7) {
            it->second = p;
            line("move %d %.0f %.0f", id, p.x, p.y);
            h_->move(id, p.x, p.y);
        } else if (k < 9) {
            // Erasing ends the life of the iterator; id and p were copied before, so they can
            // still be used.
            fingers_.erase(it);
            line("up %d %.0f %.0f", id, p.x, p.y);
            h_->up(id, p.x, p.y);
        } else {
            fingers_.erase(it);
            line("cancel %d %.0f %.0f", id, p.x, p.y);
            h_->cancel(id, p.x, p.y);
        }
    }

    // Index 0 means that the state was already wrong right after the launch, before any event.
    int fail(long index, const std::string& what) {
        std::fprintf(stderr,
                     "monkey: FAILED at event %ld of seed %" PRIu64
                     "%s: %s\n"
                     "monkey: replay script: %s\n",
                     index, opts_.seed, opts_.fromSave ? " (from a saved game)" : "", what.c_str(),
                     opts_.script.c_str());
        // Written as a comment, so that the script still replays to the end.
        line("# failed here: %s", what.c_str());
        return 1;
    }

    int play() {
        GameHarness::Options ho;
        ho.startTime = kStartTime;
        ho.screen = eng::Size(float(opts_.width), float(opts_.height));
        ho.dataDir = dataDir_;
        h_ = std::make_unique<GameHarness>(ho);
        h_->launch();
        // Made after the launch, because start() takes the level and flush count of the running
        // game as its baseline.
        InvariantChecker inv(*h_);
        inv.start();
        if (auto e = inv.check(); !e.empty()) return fail(0, e);

        // A replay shares the launch and the first check, so it begins in the same state as the
        // run that wrote the script.
        if (!opts_.replay.empty()) return replay(inv);
        std::set<std::string> scenes;
        auto t0 = std::chrono::steady_clock::now();
        for (long i = 1; i <= opts_.events; ++i) {
            event();
            scenes.insert(h_->sceneName());
            if (auto e = inv.check(); !e.empty()) return fail(i, e);
        }
        // May come out as 0 for a very short run; the rate printed below then divides by 1e-9
        // instead.
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("monkey: seed %" PRIu64
                    "%s: %ld events in %.1f s, %.0f events/s; %zu scenes "
                    "seen; ends in %s with varLevel %d, coins %d\n",
                    opts_.seed, opts_.fromSave ? " from a save" : "", opts_.events, secs,
                    opts_.events / (secs > 0 ? secs : 1e-9), scenes.size(), h_->sceneName().c_str(),
                    ControlData::varLevel, ControlData::varJewel);
        std::string list;
        for (const auto& s : scenes) list += " " + (s.empty() ? "(none)" : s);
        std::printf("monkey: scenes:%s\n", list.c_str());
        // Ends the game before run() removes the data directory it works in.
        h_.reset();
        return 0;
    }

    // Runs a script this program wrote, checking after every line; prints
    // the scene and the line that broke an invariant.
    int replay(InvariantChecker& inv) {
        std::ifstream in(opts_.replay);
        std::string text, scene;
        long n = 0;
        while (std::getline(in, text)) {
            // Comments and blank lines count too, so the number printed is the line in the file.
            ++n;
            if (text.empty() || text[0] == '#') continue;
            char op[16] = {};
            float a = 0, b = 0, c = 0, d = 0;
            int id = 0;
            // 15 characters and the closing zero just fill op. A line of spaces only yields no
            // word and is skipped.
            if (std::sscanf(text.c_str(), "%15s", op) != 1) continue;
            std::string o = op;
            // The arguments start right after the word, which therefore has to stand at the very
            // beginning of the line.
            const char* args = text.c_str() + o.size();
            if (o == "tap" && std::sscanf(args, "%f %f", &a, &b) == 2) {
                h_->tap(a, b);
            } else if (o == "drag" &&
                       std::sscanf(args, "%f %f %f %f %d", &a, &b, &c, &d, &id) >= 4) {
                // Here id holds the number of steps. It may be missing, as four numbers are
                // enough, and 10 is used then.
                h_->drag(eng::Vec2(a, b), eng::Vec2(c, d), id > 0 ? id : 10);
            } else if ((o == "down" || o == "move" || o == "up" || o == "cancel") &&
                       std::sscanf(args, "%d %f %f", &id, &a, &b) == 3) {
                if (o == "down") h_->down(id, a, b);
                if (o == "move") h_->move(id, a, b);
                if (o == "up") h_->up(id, a, b);
                if (o == "cancel") h_->cancel(id, a, b);
            } else if (o == "wait" && std::sscanf(args, "%f", &a) == 1) {
                h_->wait(a);
            } else if (o == "back") {
                h_->back();
            } else if (o == "background") {
                h_->background();
            } else if (o == "foreground") {
                h_->foreground();
            } else if (o == "video" || o == "purchase") {
                // Anything but " ok" after the word counts as a failure.
                bool ok = text.find(" ok") != std::string::npos;
                o == "video" ? h_->video(ok) : h_->purchase(ok);
            } else {
                // Also reached by a known word with too few numbers, such as "tap 5".
                std::fprintf(stderr, "monkey: line %ld: cannot replay: %s\n", n, text.c_str());
                return 2;
            }
            // Prints a line only when the scene changes, which leaves a short trail through the
            // game.
            if (h_->sceneName() != scene) {
                scene = h_->sceneName();
                std::printf("monkey: line %ld: %s\n", n, scene.c_str());
            }
            if (auto e = inv.check(); !e.empty()) {
                std::fprintf(stderr, "monkey: line %ld (%s) in %s: %s\n", n, text.c_str(),
                             h_->sceneName().c_str(), e.c_str());
                return 1;
            }
        }
        std::printf("monkey: replayed %ld lines, every check held\n", n);
        return 0;
    }

    Options opts_;
    std::mt19937_64 rng_;
    std::string dataDir_;
    std::FILE* out_ = nullptr;
    std::unique_ptr<GameHarness> h_;
    // Fingers now held down, by id, each with its last point. They stay down across other events,
    // so taps, waits and scene changes also happen under a held finger.
    std::map<int, eng::Vec2> fingers_;
    bool backgrounded_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as an option; a missing value ends
        // the program with status 2.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "monkey: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--events")
            o.events = std::strtol(next(), nullptr, 10);
        else if (a == "--seed")
            o.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--from-save")
            o.fromSave = true;
        else if (a == "--script")
            o.script = next();
        else if (a == "--replay")
            o.replay = next();
        else if (a == "--keep")
            o.keep = true;
        else if (a == "--screen") {
            // Both numbers must be present and at least 100 pixels.
            if (std::sscanf(next(), "%dx%d", &o.width, &o.height) != 2 || o.width < 100 ||
                o.height < 100) {
                std::fprintf(stderr, "monkey: --screen wants WxH\n");
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: brainvale_monkey --events N --seed S [--from-save] [--script "
                         "FILE] [--replay FILE]\n");
            return 2;
        }
    }
    // run() opens the script for writing even in a replay, which would empty the file being
    // replayed if both had the same name.
    if (!o.replay.empty() && o.script.empty()) o.script = o.replay + ".again";
    // Seed 7 from a save gives monkey-7-save.script, so runs with different seeds or starts do not
    // overwrite each other.
    if (o.script.empty())
        o.script = "monkey-" + std::to_string(o.seed) + (o.fromSave ? "-save" : "") + ".script";
    // The game logs freely; thousands of events would bury a failure.
    eng::setLogSink([](const std::string&) {});
    return Monkey(o).run();
}
