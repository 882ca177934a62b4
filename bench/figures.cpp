// Start-up, memory and text figures. Each mode runs in a process of its
// own so that one figure's allocations never show in another's.
//   brainvale_figures startup           CPU and wall time to the home
//                                       screen's first interactive frame
//   brainvale_figures memory [--pixels] peak RSS over a play-through; live
//                                       objects per scene; 1,000 replacements
//   brainvale_figures text              label re-rasterisations per frame in
//                                       steady state, per scene
//   brainvale_figures change            CPU of a level start and a shop visit
//   brainvale_figures seed DIR LEVEL    a saved game at LEVEL in DIR, for the
//                                       window figures
#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlainSdl.h"
#include "Scenes.h"
#include "core/ControlData.h"
#include "eng/Engine.h"
#include "frame/LevelShell.h"
#include "screens/SceneEnd.h"
#include "screens/SceneHome.h"
#include "screens/SceneRate.h"
#include "screens/SceneShop.h"
#include "sdl/PictureCache.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double rssMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Seconds since the process started, from the kernel's start time.
double secondsSinceProcessStart() {
    std::ifstream f("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t p = close + 2;
    while (p < all.size()) {
        auto q = all.find(' ', p);
        if (q == std::string::npos) q = all.size();
        fields.push_back(all.substr(p, q - p));
        p = q + 1;
    }
    // Field 22 (start time in clock ticks) is the 20th after the name.
    if (fields.size() < 20) return -1;
    double start = std::stod(fields[19]) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    return uptime - start;
}

void ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// One frame as the device runs it: step, then draw. Drawing goes to the
// recording renderer (labels rasterise, no pixels) unless `pixels` is set.
struct Frames {
    bench::Game& h;
    eng::DrawList rec;
    SDL_Surface* target = nullptr;
    std::unique_ptr<eng::SdlRenderer> soft;

    explicit Frames(bench::Game& harness) : h(harness) {}
    ~Frames() {
        soft.reset();
        if (target) SDL_FreeSurface(target);
    }
    void run(int n, bool pixels = false) {
        for (int i = 0; i < n; ++i) {
            h.frames(1);
            eng::Scene* s = eng::Director::getInstance()->getRunningScene();
            eng::Renderer* r = &rec;
            if (pixels) {
                if (!soft) {
                    ensureVideo();
                    target = eng::makeRgbaSurface(1080, 1920);
                    soft = eng::SdlRenderer::forSurface(target);
                }
                r = soft.get();
            }
            r->beginFrame();
            drawScene(*r, s);
            r->endFrame();
        }
    }
    void wait(double seconds, bool pixelsAtEnd = false) {
        int n = static_cast<int>(seconds * 40 + 0.5);
        run(n > 1 ? n - 1 : 0);
        if (n > 0) run(1, pixelsAtEnd);
    }
    bool until(const std::string& name) {
        for (int i = 0; i < 200; ++i) {
            SceneFrame* f = h.frame();
            if (f && h.sceneName() == name && f->isScheduled("update")) return true;
            run(1);
        }
        return false;
    }
};

int startup() {
    const double cpuAtMain = processCpuSeconds();
    const double sinceStartAtMain = secondsSinceProcessStart();
    const auto t0 = Clock::now();
    bench::Game h;
    h.launch();
    int frames = 0;
    for (; frames < 400; ++frames) {
        SceneFrame* f = h.frame();
        if (f && h.sceneName() == "SceneHome" && f->isScheduled("update") && !f->isBusy) break;
        h.frames(1);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = processCpuSeconds();
    const double dt = eng::Director::getInstance()->getAnimationInterval();
    std::printf("start-up (in process, headless, nothing drawn)\n");
    std::printf("  home interactive after frame %d = %.3f s of virtual time\n", frames,
                frames * dt);
    std::printf("  process CPU time from start to that frame: %.4f s (%.4f s before main)\n", cpu,
                cpuAtMain);
    std::printf("  real time from main to that frame: %.4f s; process age at main: %.2f s\n", wall,
                sinceStartAtMain);
    std::printf("  goal: within 0.1 s of the 0.5 s deferred build -> real cost %.4f s  %s\n", cpu,
                frames * dt <= 0.5 + 1e-9 && cpu <= 0.1 ? "ok" : "MISS");
    return 0;
}

struct Sample {
    std::string scene;
    std::size_t nodes, textures;
    double rss;
};

Sample sample(bench::Game& h) {
    return {h.sceneName(), eng::Node::liveCount(), eng::Texture::liveCount(), rssMb()};
}

double heapInUseMb() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// With `pixels`, every scene is also drawn once by the software renderer,
// whose texture copies and 1080 x 1920 target then count too; without, the
// figure is the game's own: decoded images, rasterised text, nodes.
int memory(bool pixels) {
    bench::Game h;
    Frames f(h);
    std::vector<Sample> built;
    h.launch();
    if (!f.until("SceneHome")) return std::fprintf(stderr, "home not built\n"), 1;
    f.wait(0.5, pixels);
    built.push_back(sample(h));
    h.tap(540, 620);  // play
    for (int n = 1; n <= 31; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "S0%02d", n);
        if (!f.until(name)) return std::fprintf(stderr, "%s not built\n", name), 1;
        f.wait(1.0, pixels);
        built.push_back(sample(h));
        h.layer<LevelShell>()->sendNextLevel();
        if (!f.until("SceneEnd")) return std::fprintf(stderr, "no level complete after %d\n", n), 1;
        f.wait(2.5, pixels);
        built.push_back(sample(h));
        h.tap(740, 600);  // next
        f.run(2);
        if (h.sceneName() == "" || h.frame()->className() == std::string("SceneRate")) {
            if (!f.until("SceneRate")) return std::fprintf(stderr, "rate not built\n"), 1;
            f.wait(0.5, pixels);
            built.push_back(sample(h));
            h.tap(540, 720);  // close: on to the next level
        }
        if (n == 31) break;
    }
    f.wait(1.0, pixels);
    const double playPeak = peakRssMb();

    std::printf("memory (%s): live objects after each scene's build and purge\n",
                pixels ? "each scene also drawn by the software renderer"
                       : "headless, labels rasterised, no pixels drawn");
    std::printf("  %-10s %7s %9s %8s\n", "scene", "nodes", "textures", "RSS MB");
    for (const Sample& s : built)
        std::printf("  %-10s %7zu %9zu %8.1f\n", s.scene.c_str(), s.nodes, s.textures, s.rss);
    std::printf("  peak RSS over the play-through of all 31 levels: %.1f MB  (goal <= 64 MB) %s\n",
                playPeak, playPeak <= 64 ? "ok" : "MISS");

    // 1,000 replacements: levels through the router, screens directly.
    const int kTotal = 1000, kWarm = 100;
    double lo = 1e9, hi = 0, atWarm = 0, heapLo = 1e9, heapHi = 0;
    Sample warm{}, last{};
    int phaseSamples = 0;
    std::string rounds;
    double first = -1;
    for (int i = 0; i < kTotal; ++i) {
        std::string name;
        switch (i % 35) {
            case 31:
                eng::Director::getInstance()->replaceScene(SceneHome::createScene());
                name = "SceneHome";
                break;
            case 32:
                eng::Director::getInstance()->replaceScene(SceneShop::createScene());
                name = "SceneShop";
                break;
            case 33:
                eng::Director::getInstance()->replaceScene(SceneEnd::createScene());
                name = "SceneEnd";
                break;
            case 34:
                eng::Director::getInstance()->replaceScene(SceneRate::createScene());
                name = "SceneRate";
                break;
            default: {
                int n = i % 35 + 1;
                ControlData::sendLevel(n);
                char buf[8];
                std::snprintf(buf, sizeof buf, "S0%02d", n);
                name = buf;
            }
        }
        f.run(1);
        if (!f.until(name))
            return std::fprintf(stderr, "%s not built (replacement %d)\n", name.c_str(), i), 1;
        f.run(1, pixels);
        double r = rssMb();
        if (i + 1 == kWarm) {
            atWarm = r;
            warm = sample(h);
        }
        // Compare like with like: the same scene of each round, so the
        // figure shows growth, not one scene being bigger than another.
        if (i + 1 >= kWarm && i % 35 == 31) {
            lo = std::min(lo, r);
            hi = std::max(hi, r);
            heapLo = std::min(heapLo, heapInUseMb());
            heapHi = std::max(heapHi, heapInUseMb());
            ++phaseSamples;
            if (first < 0) first = r;
            char buf[16];
            std::snprintf(buf, sizeof buf, " %.1f", r);
            rounds += buf;
        }
        last = sample(h);
    }
    std::printf("  %d scene replacements (levels by the router, screens directly; each built):\n",
                kTotal);
    std::printf("    after %4d: RSS %.2f MB, nodes %zu, textures %zu (%s)\n", kWarm, atWarm,
                warm.nodes, warm.textures, warm.scene.c_str());
    std::printf("    after %4d: RSS %.2f MB, nodes %zu, textures %zu (%s)\n", kTotal, last.rss,
                last.nodes, last.textures, last.scene.c_str());
    std::printf(
        "    at the home screen of each round after %d (%d rounds): RSS %.2f..%.2f MB, "
        "heap in use %.2f..%.2f MB\n",
        kWarm, phaseSamples, lo, hi, heapLo, heapHi);
    std::printf("    RSS at each round's home screen, MB:%s\n", rounds.c_str());
    // Growth is what the goal is about; the allocator handing pages back
    // to the system shows as a drop, not as a miss.
    std::printf(
        "    RSS growth (highest round minus the first) %.2f MB, range %.2f MB"
        "  (goal flat within 1 MB) %s\n",
        hi - first, hi - lo, hi - first <= 1.0 ? "ok" : "MISS");
    std::printf("    peak RSS of the whole run: %.1f MB\n", peakRssMb());
    return 0;
}

// Rasterisations in frames where no label's text or colour changed and no
// label appeared: those are the needless ones.
int text() {
    std::printf("text: label re-rasterisations per frame, 10 s of steady state (400 frames)\n");
    std::printf("  %-10s %8s %8s %9s  %s\n", "scene", "rasters", "changes", "needless",
                "goal needless/frame = 0");
    int misses = 0;
    for (const bench::SceneCase& sc : bench::allScenes()) {
        bench::Game h;
        std::string why;
        if (!sc.open(h, why)) {
            std::printf("  %-10s error: %s\n", sc.name.c_str(), why.c_str());
            ++misses;
            continue;
        }
        Frames f(h);
        f.run(8);  // first draws rasterise everything once
        struct Look {
            std::string text;
            eng::Color4 color;
        };
        auto looks = [&h] {
            std::map<const eng::Node*, Look> out;
            for (eng::Node* n : h.findAll("Label")) {
                auto* l = static_cast<eng::Label*>(n);
                out[n] = {l->getString(), l->getTextColor()};
            }
            return out;
        };
        std::uint64_t rasters = 0, changes = 0, needless = 0;
        auto before = looks();
        for (int i = 0; i < 400; ++i) {
            const std::uint64_t r0 = eng::Label::rasterCount();
            f.run(1);
            const std::uint64_t k = eng::Label::rasterCount() - r0;
            auto after = looks();
            std::uint64_t changed = 0;
            for (const auto& [node, look] : after) {
                auto it = before.find(node);
                if (it == before.end() || it->second.text != look.text ||
                    std::memcmp(&it->second.color, &look.color, sizeof look.color) != 0)
                    ++changed;
            }
            rasters += k;
            changes += changed;
            if (k > changed) needless += k - changed;
            before = std::move(after);
        }
        misses += needless != 0;
        std::printf("  %-10s %8llu %8llu %9llu  %s\n", sc.name.c_str(),
                    static_cast<unsigned long long>(rasters),
                    static_cast<unsigned long long>(changes),
                    static_cast<unsigned long long>(needless), needless ? "MISS" : "ok");
    }
    std::printf("  scenes with needless re-rasterisation: %d\n", misses);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Screen changes as a player makes them: each level started through the
// router, then the shop, then the next level. A change is the CPU time of
// every frame from the request to the first frame drawn with the new
// screen built (the old one released, the deferred build, the purge, the
// labels rasterised by that first draw), headless.
int change() {
    bench::Game h;
    Frames f(h);
    h.launch();
    if (!f.until("SceneHome")) return std::fprintf(stderr, "home not built\n"), 1;
    f.wait(0.5);
    std::vector<double> level, shop, levelFrame, shopFrame;
    auto measure = [&](const std::function<void()>& request, const std::string& name,
                       std::vector<double>& total, std::vector<double>& worst) {
        const double t0 = bench::cpuSeconds();
        double longest = 0;
        request();
        for (int i = 0; i < 200; ++i) {
            const double a = bench::cpuSeconds();
            f.run(1);
            longest = std::max(longest, bench::cpuSeconds() - a);
            SceneFrame* fr = h.frame();
            if (fr && h.sceneName() == name && fr->isScheduled("update")) break;
        }
        total.push_back((bench::cpuSeconds() - t0) * 1e3);
        worst.push_back(longest * 1e3);
        if (h.sceneName() != name) std::fprintf(stderr, "%s not built\n", name.c_str());
        f.wait(0.3);
    };
    for (int n = 1; n <= 31; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "S0%02d", n);
        measure([n] { ControlData::sendLevel(n); }, name, level, levelFrame);
        measure([] { eng::Director::getInstance()->replaceScene(SceneShop::createScene()); },
                "SceneShop", shop, shopFrame);
    }
    auto print = [](const char* what, const std::vector<double>& total,
                    const std::vector<double>& worst) {
        const double m = median(total);
        std::printf(
            "  %-12s median %6.2f ms, max %6.2f ms; its longest frame median %6.2f ms"
            "  (goal median <= 5 ms) %s\n",
            what, m, *std::max_element(total.begin(), total.end()), median(worst),
            m <= 5 ? "ok" : "MISS");
    };
    std::printf(
        "screen changes, headless, CPU from the request to the first frame drawn built"
        " (31 of each)\n");
    print("level start", level, levelFrame);
    print("shop visit", shop, shopFrame);
    auto& pictures = static_cast<eng::SdlGraphics&>(h.host().graphics()).pictures();
    std::printf("  pictures: %llu decoded, %llu loads shared or kept; %.1f MB kept unused now\n",
                static_cast<unsigned long long>(pictures.decodes()),
                static_cast<unsigned long long>(pictures.hits()),
                static_cast<double>(pictures.unusedBytes()) / (1 << 20));

    // Every picture of the game decoded once by each decoder, best of three.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(BRAINVALE_ASSET_DIR))
        if (e.is_regular_file() &&
            (e.path().extension() == ".png" || e.path().extension() == ".jpg"))
            files.push_back(e.path().string());
    double ours = 1e9, theirs = 1e9;
    std::size_t pixels = 0, differ = 0;
    for (int round = 0; round < 3; ++round) {
        double t0 = bench::cpuSeconds();
        std::vector<std::shared_ptr<eng::Picture>> a, b;
        for (const std::string& f : files) a.push_back(eng::decodePicture(f, 4096));
        double t1 = bench::cpuSeconds();
        for (const std::string& f : files) b.push_back(eng::decodePictureWithSdlImage(f, 4096));
        double t2 = bench::cpuSeconds();
        ours = std::min(ours, t1 - t0);
        theirs = std::min(theirs, t2 - t1);
        pixels = differ = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!a[i] || !b[i]) {
                ++differ;
                continue;
            }
            const SDL_Surface* x = a[i]->surface();
            const SDL_Surface* y = b[i]->surface();
            pixels += std::size_t(x->w) * x->h;
            differ += x->w != y->w || x->h != y->h ||
                      std::memcmp(x->pixels, y->pixels, std::size_t(x->pitch) * x->h) != 0;
        }
    }
    std::printf(
        "  decoding all %zu pictures (%.1f million pixels): %.1f ms, SDL_image %.1f ms;"
        " %zu differ\n",
        files.size(), static_cast<double>(pixels) * 1e-6, ours * 1e3, theirs * 1e3, differ);
    return 0;
}

}  // namespace

// A saved game in `dir` whose highest level is `level`, with the gift's
// four hours counted from now: the window figures start the game on it.
int seed(const char* dir, int level) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    bench::Game game(eng::Size(1080, 1920), dir, now);
    if (!game.launchAtLevel(level)) {
        std::fprintf(stderr, "level %d not built\n", level);
        return 1;
    }
    eng::Settings::getInstance()->flush();
    std::printf("saved game in %s at level %d\n", dir, ControlData::varLevel);
    return ControlData::varLevel == level ? 0 : 1;
}

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup") return startup();
    if (mode == "memory") return memory(argc > 2 && !std::strcmp(argv[2], "--pixels"));
    if (mode == "text") return text();
    if (mode == "change") return change();
    if (mode == "seed" && argc == 4) return seed(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: brainvale_figures startup|memory|text|change|seed DIR LEVEL\n");
    return 2;
}
