// Frame cost of every scene at 1080 x 1920 on the software renderer, side
// by side with a plain SDL loop drawing the scene's own draw list and with
// a bare copy of one frame's pixels; the cost of a frame where one sprite
// moved; headless stepping of every level with its header. Ends with a
// table of each figure beside its goal.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlainSdl.h"
#include "Scenes.h"
#include "eng/Engine.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

namespace {

constexpr int kW = 1080, kH = 1920;
constexpr double kFullGoalMs = 2.5, kMovedGoalMs = 0.5;
constexpr double kStepGoal = 200000;
// Presents of the moved-sprite frame per scene, the sprite there and back.
constexpr int kMoves = 120;

void ensureVideo() {
    // A video system that is already up keeps its driver. Otherwise the hint has to come before
    // the init, which is when SDL picks the driver.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// Pixels that differ in any channel at all.
long differingPixels(SDL_Surface* a, SDL_Surface* b) {
    // Both surfaces must have four bytes a pixel, and b must be at least as large as a, whose size
    // sets the loops.
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are found by each surface's own pitch, since a row may be padded beyond w * 4
        // bytes.
        auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4)
            if (std::memcmp(pa + x, pb + x, 4) != 0) ++n;
    }
    return n;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3. No samples give 0, which a reader has to tell apart
// from a real time.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The sprite the moved-sprite frame moves: of the sprites that show, whole
// on the canvas and under a tenth of it, the largest (the dearest to move).
eng::Sprite* spriteToMove(eng::Node* n, eng::Sprite* best = nullptr, float* bestArea = nullptr) {
    // The outermost call lends this local to the whole recursion, so all subtrees compete against
    // one best area.
    float none = 0;
    if (!bestArea) bestArea = &none;
    // A hidden node ends the search of its whole subtree, but the best found so far is handed
    // back.
    if (!n || !n->isVisible()) return best;
    if (n->kind() == "Sprite" && n->getDisplayedOpacity() > 0) {
        const eng::Size cs = n->getContentSize();
        const eng::Rect r =
            n->getNodeToWorldTransform().applyRect(eng::Rect(0, 0, cs.width, cs.height));
        const float area = r.size.width * r.size.height;
        // World units are compared directly with the canvas size in pixels.
        const bool inside =
            r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= kW && r.getMaxY() <= kH;
        // The limit is 1080 * 1920 / 10 = 207360 square units. The strict comparison keeps the
        // first of equal sprites and rules out one with no area.
        if (inside && area > *bestArea && area <= kW * kH / 10.f) {
            *bestArea = area;
            best = static_cast<eng::Sprite*>(n);
        }
    }
    for (const auto& c : n->getChildren()) best = spriteToMove(c.get(), best, bestArea);
    return best;
}

void frameBench(benchmark::State& state, const bench::SceneCase& sc) {
    bench::Game h;
    std::string why;
    if (!sc.open(h, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    ensureVideo();
    SDL_Surface* oursTarget = eng::makeRgbaSurface(kW, kH);
    SDL_Surface* plainTarget = eng::makeRgbaSurface(kW, kH);
    {
        auto ours = eng::SdlRenderer::forSurface(oursTarget);
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        // First frame: uploads and text rasters, as on any screen's first show.
        ours->beginFrame();
        drawScene(*ours, scene);
        ours->endFrame();
        eng::DrawList rec;
        rec.beginFrame();
        drawScene(rec, scene);
        rec.endFrame();
        bench::PlainSdlLoop plain(plainTarget, rec.calls(), bench::viewToPixels(kW, kH));
        plain.frame();
        const std::uint64_t rastersBefore = eng::Label::rasterCount();

        // The physical limit: one frame's pixels copied once.
        const std::size_t frameBytes = std::size_t(kW) * kH * 4;
        std::vector<uint8_t> copyFrom(frameBytes, 1), copyTo(frameBytes, 2);

        std::vector<double> tOurs, tPlain, tCopy;
        std::vector<double> ratios;  // per adjacent pair: robust to a busy machine
        int turn = 0;
        for (auto _ : state) {
            // Rotate the order so none always finds warm caches.
            for (int k = 0; k < 3; ++k) {
                const double t0 = bench::cpuSeconds();
                switch ((turn + k) % 3) {
                    case 0:
                        ours->beginFrame();
                        drawScene(*ours, scene);
                        ours->endFrame();
                        tOurs.push_back(bench::cpuSeconds() - t0);
                        break;
                    case 1:
                        plain.frame();
                        tPlain.push_back(bench::cpuSeconds() - t0);
                        break;
                    case 2:
                        std::memcpy(copyTo.data(), copyFrom.data(), frameBytes);
                        benchmark::ClobberMemory();
                        tCopy.push_back(bench::cpuSeconds() - t0);
                        break;
                }
            }
            if (tPlain.back() > 0) ratios.push_back(tOurs.back() / tPlain.back());
            turn = (turn + 1) % 3;
        }
        // The same copy again and again: source and target stay in the
        // caches, the fastest a frame's pixels can be moved at all.
        std::vector<double> tWarm;
        for (int i = 0; i < 12; ++i) {
            const double t0 = bench::cpuSeconds();
            std::memcpy(copyTo.data(), copyFrom.data(), frameBytes);
            benchmark::ClobberMemory();
            if (i >= 2) tWarm.push_back(bench::cpuSeconds() - t0);
        }
        benchmark::DoNotOptimize(copyTo.data());
        const long pxFull = differingPixels(oursTarget, plainTarget);

        // A frame where one sprite moved, presented by the director as in
        // the game: it repaints the rectangles that changed.
        eng::Director* d = eng::Director::getInstance();
        eng::Sprite* moved = spriteToMove(scene);
        std::vector<double> tMoved;
        int partial = 0;
        long pxMoved = -1;
        if (moved) {
            d->setNeedsRedraw();
            d->present(*ours);  // whole, the frame the repaints start from
            const eng::Vec2 at = moved->getPosition();
            for (int i = 0; i < kMoves; ++i) {
                moved->setPosition(at + eng::Vec2(i % 2 ? 0.f : 12.f, i % 2 ? 0.f : 7.f));
                const double t0 = bench::cpuSeconds();
                const bool shown = d->present(*ours);
                tMoved.push_back(bench::cpuSeconds() - t0);
                partial += shown && ours->lastFramePartial();
            }
            moved->setPosition(at + eng::Vec2(5.f, 3.f));
            d->present(*ours);
            partial += ours->lastFramePartial();
            // The repainted frame against the plain loop's whole one.
            eng::DrawList now;
            now.beginFrame();
            drawScene(now, scene);
            now.endFrame();
            bench::PlainSdlLoop check(plainTarget, now.calls(), bench::viewToPixels(kW, kH));
            check.frame();
            pxMoved = differingPixels(oursTarget, plainTarget);
            const eng::Size cs = moved->getContentSize();
            const eng::Rect r =
                moved->getNodeToWorldTransform().applyRect(eng::Rect(0, 0, cs.width, cs.height));
            state.counters["moved_w"] = r.size.width;
            state.counters["moved_h"] = r.size.height;
        }
        // The scene graph's own share: the same visit into a renderer that
        // only records.
        constexpr int kVisits = 200;
        const double v0 = bench::cpuSeconds();
        for (int i = 0; i < kVisits; ++i) {
            rec.beginFrame();
            drawScene(rec, scene);
            rec.endFrame();
        }
        state.counters["visit_us"] = (bench::cpuSeconds() - v0) / kVisits * 1e6;
        state.counters["ours_ms"] = median(tOurs) * 1e3;
        state.counters["plain_ms"] = median(tPlain) * 1e3;
        state.counters["copy_ms"] = median(tCopy) * 1e3;
        state.counters["warm_ms"] = median(tWarm) * 1e3;
        state.counters["moved_ms"] = median(tMoved) * 1e3;
        state.counters["moves"] = static_cast<double>(tMoved.size() + (moved ? 1 : 0));
        state.counters["partial"] = partial;
        state.counters["ratio"] = median(ratios);
        state.counters["draws"] = static_cast<double>(rec.calls().size());
        state.counters["textures"] = static_cast<double>(plain.textureCount());
        state.counters["rasters"] = static_cast<double>(eng::Label::rasterCount() - rastersBefore);
        state.counters["px_differ"] = static_cast<double>(pxFull);
        state.counters["px_moved"] = static_cast<double>(pxMoved);
    }
    SDL_FreeSurface(oursTarget);
    SDL_FreeSurface(plainTarget);
}

// Opening the level is outside the timed loop; each iteration steps one frame. Counting iterations
// as items makes the library work out items_per_second, the figure printTable() holds against
// kStepGoal.
void stepBench(benchmark::State& state, const bench::SceneCase& sc) {
    bench::Game h;
    std::string why;
    if (!sc.open(h, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) h.frames(1);
    state.SetItemsProcessed(state.iterations());  // items = frames
    state.counters["nodes"] = static_cast<double>(eng::Node::liveCount());
}

// Keeps a copy of the finished runs while still printing them as usual, so the table can be made
// once everything has run.
struct Figures : benchmark::ConsoleReporter {
    std::vector<Run> runs;
    void ReportRuns(const std::vector<Run>& reports) override {
        // Aggregates such as means over repetitions are left out, so only measured runs become
        // rows.
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Iteration) runs.push_back(r);
        ConsoleReporter::ReportRuns(reports);
    }
};

double counter(const benchmark::BenchmarkReporter::Run& r, const char* name) {
    // A counter that was never set reads as 0 instead of being added to the map.
    auto it = r.counters.find(name);
    return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
}

void printTable(const Figures& f) {
    std::printf("\nFrame cost at %dx%d, software renderer (CPU ms per frame, medians)\n", kW, kH);
    std::printf("%-10s %7s %8s %6s %6s %6s %6s %6s %8s %9s %7s %7s %8s %8s %5s  %s\n", "scene",
                "full", "plain", "warm", "cold", "x_warm", "x_cold", "ratio", "moved", "moved_px",
                "partial", "px_full", "px_moved", "visit_us", "draws",
                "goal full <= 2.5, moved <= 0.5, pixels same");
    int frameMiss = 0, movedMiss = 0, pixelMiss = 0, stepMiss = 0;
    for (const auto& r : f.runs) {
        std::string name = r.run_name.function_name;
        if (name.rfind("frame/", 0) != 0) continue;
        name = name.substr(6);
        if (r.error_occurred) {
            std::printf("%-10s  error: %s\n", name.c_str(), r.error_message.c_str());
            ++frameMiss;
            continue;
        }
        const double full = counter(r, "ours_ms"), copy = counter(r, "copy_ms");
        const double warm = counter(r, "warm_ms");
        const double moved = counter(r, "moved_ms");
        const bool hasMoved = counter(r, "moves") > 0;
        const bool fullOk = full <= kFullGoalMs, movedOk = hasMoved && moved <= kMovedGoalMs;
        const bool same = counter(r, "px_differ") == 0 && counter(r, "px_moved") == 0;
        frameMiss += !fullOk;
        movedMiss += !movedOk;
        pixelMiss += !same;
        char size[32] = "-", parts[32] = "-";
        if (hasMoved) {
            std::snprintf(size, sizeof size, "%.0fx%.0f", counter(r, "moved_w"),
                          counter(r, "moved_h"));
            std::snprintf(parts, sizeof parts, "%.0f/%.0f", counter(r, "partial"),
                          counter(r, "moves"));
        }
        std::printf(
            "%-10s %7.3f %8.3f %6.3f %6.3f %6.1f %6.1f %6.3f %8.3f %9s %7s %7.0f %8.0f %8.1f %5.0f"
            "  %s %s %s\n",
            name.c_str(), full, counter(r, "plain_ms"), warm, copy, warm > 0 ? full / warm : 0,
            copy > 0 ? full / copy : 0, counter(r, "ratio"), moved, size, parts,
            counter(r, "px_differ"), counter(r, "px_moved"), counter(r, "visit_us"),
            counter(r, "draws"), fullOk ? "ok" : "MISS", movedOk ? "ok" : "MISS",
            same ? "same" : "DIFFER");
    }
    std::printf(
        "full: a whole frame drawn by the engine's renderer; plain: the same draw list replayed\n"
        "  through raw SDL calls; warm, cold: memcpy of one %dx%d RGBA frame (8.3 MB), the\n"
        "  limit, again and again (source and target in the caches) and between the frames\n"
        "  (as they leave the caches); x_warm, x_cold = full / warm, full / cold; ratio: median\n"
        "  of full / plain over adjacent frames;\n"
        "  moved: the director's present after one sprite (moved_px, design units) moved,\n"
        "  there and back %d times; partial: presents that repainted only the changed\n"
        "  rectangles; px_full, px_moved: pixels differing in any channel from the plain\n"
        "  replay of the same frame; visit_us: the scene graph's walk into a recording renderer\n",
        kW, kH, kMoves / 2);
    std::printf("\nHeadless stepping, level with its header, nothing drawn\n");
    std::printf("%-12s %14s %8s  %s\n", "scene", "frames/CPU s", "nodes", "goal >= 200000");
    for (const auto& r : f.runs) {
        std::string name = r.run_name.function_name;
        if (name.rfind("step/", 0) != 0) continue;
        name = name.substr(5);
        if (r.error_occurred) {
            std::printf("%-12s  error: %s\n", name.c_str(), r.error_message.c_str());
            ++stepMiss;
            continue;
        }
        double fps = counter(r, "items_per_second");
        bool ok = fps >= kStepGoal;
        stepMiss += !ok;
        std::printf("%-12s %14.0f %8.0f  %s\n", name.c_str(), fps, counter(r, "nodes"),
                    ok ? "ok" : "MISS");
    }
    std::printf(
        "\nfull frame misses: %d, moved frame misses: %d, pixel misses: %d, stepping misses: %d\n",
        frameMiss, movedMiss, pixelMiss, stepMiss);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::SceneCase> scenes = bench::allScenes();
    // Registration has to come before the run. Each scene is passed along with its function, and
    // the "frame/" or "step/" prefix decides which table its row goes to.
    for (const auto& sc : scenes)
        benchmark::RegisterBenchmark(("frame/" + sc.name).c_str(), frameBench, sc)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    for (int n = 1; n <= 31; ++n) {
        bench::SceneCase sc = bench::levelScene(n);
        benchmark::RegisterBenchmark(("step/" + sc.name).c_str(), stepBench, sc)
            ->Unit(benchmark::kNanosecond)
            ->MinTime(0.2);
    }
    // Takes the library's own flags out of argv, so whatever is left is unknown and ends the
    // program before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Figures figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    printTable(figures);
    benchmark::Shutdown();
    // Missed goals show only in the table; they don't change the exit status.
    return 0;
}
