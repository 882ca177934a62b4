// Frame cost of every scene at 1080 x 1920 on the software renderer, side
// by side with a plain SDL loop drawing the scene's own draw list, and
// headless stepping of every level with its header. Ends with a table of
// each figure beside its goal.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
constexpr double kRatioGoal = 1.05;
constexpr double kStepGoal = 200000;

void ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

// Pixels that differ by more than a rounding step in any channel.
long differingPixels(SDL_Surface* a, SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        auto* pb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                int d = pa[x + c] - pb[x + c];
                if (d > 2 || d < -2) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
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
        ours->drawScene(scene);
        ours->endFrame();
        eng::DrawList rec;
        rec.beginFrame();
        rec.drawScene(scene);
        rec.endFrame();
        bench::PlainSdlLoop plain(plainTarget, rec.calls(), bench::viewToPixels(kW, kH));
        plain.frame();
        const std::uint64_t rastersBefore = eng::Label::rasterCount();

        double tOurs = 0, tPlain = 0;
        std::vector<double> ratios;  // per adjacent pair: robust to a busy machine
        bool oursFirst = true;
        for (auto _ : state) {
            // Alternate the order so neither side always finds warm caches.
            double t0 = bench::cpuSeconds();
            if (oursFirst) {
                ours->beginFrame();
                ours->drawScene(scene);
                ours->endFrame();
            } else {
                plain.frame();
            }
            double t1 = bench::cpuSeconds();
            if (oursFirst) {
                plain.frame();
            } else {
                ours->beginFrame();
                ours->drawScene(scene);
                ours->endFrame();
            }
            double t2 = bench::cpuSeconds();
            const double o = oursFirst ? t1 - t0 : t2 - t1;
            const double p = oursFirst ? t2 - t1 : t1 - t0;
            tOurs += o;
            tPlain += p;
            if (p > 0) ratios.push_back(o / p);
            oursFirst = !oursFirst;
        }
        // The scene graph's own share: the same visit into a renderer that
        // only records.
        constexpr int kVisits = 200;
        const double v0 = bench::cpuSeconds();
        for (int i = 0; i < kVisits; ++i) {
            rec.beginFrame();
            rec.drawScene(scene);
            rec.endFrame();
        }
        state.counters["visit_us"] = (bench::cpuSeconds() - v0) / kVisits * 1e6;
        const double n = static_cast<double>(state.iterations());
        state.counters["ours_ms"] = n ? tOurs / n * 1e3 : 0;
        state.counters["plain_ms"] = n ? tPlain / n * 1e3 : 0;
        std::sort(ratios.begin(), ratios.end());
        state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
        state.counters["draws"] = static_cast<double>(rec.calls().size());
        state.counters["textures"] = static_cast<double>(plain.textureCount());
        state.counters["rasters"] = static_cast<double>(eng::Label::rasterCount() - rastersBefore);
        state.counters["px_differ"] = static_cast<double>(differingPixels(oursTarget, plainTarget));
    }
    SDL_FreeSurface(oursTarget);
    SDL_FreeSurface(plainTarget);
}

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

struct Figures : benchmark::ConsoleReporter {
    std::vector<Run> runs;
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Iteration) runs.push_back(r);
        ConsoleReporter::ReportRuns(reports);
    }
};

double counter(const benchmark::BenchmarkReporter::Run& r, const char* name) {
    auto it = r.counters.find(name);
    return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
}

void printTable(const Figures& f) {
    std::printf("\nFrame cost at %dx%d, software renderer (CPU ms per frame)\n", kW, kH);
    std::printf("%-12s %9s %9s %7s %8s %6s %6s %9s  %s\n", "scene", "ours", "plain", "ratio*",
                "visit_us", "draws", "texs", "px_differ", "goal ratio <= 1.05");
    int frameMiss = 0, stepMiss = 0;
    for (const auto& r : f.runs) {
        std::string name = r.run_name.function_name;
        if (name.rfind("frame/", 0) != 0) continue;
        name = name.substr(6);
        if (r.error_occurred) {
            std::printf("%-12s  error: %s\n", name.c_str(), r.error_message.c_str());
            ++frameMiss;
            continue;
        }
        double ratio = counter(r, "ratio");
        bool ok = ratio <= kRatioGoal;
        frameMiss += !ok;
        std::printf("%-12s %9.3f %9.3f %7.3f %8.1f %6.0f %6.0f %9.0f  %s\n", name.c_str(),
                    counter(r, "ours_ms"), counter(r, "plain_ms"), ratio, counter(r, "visit_us"),
                    counter(r, "draws"), counter(r, "textures"), counter(r, "px_differ"),
                    ok ? "ok" : "MISS");
    }
    std::printf(
        "* median over adjacent frame pairs; ms columns are means; visit_us is the\n"
        "  scene graph's walk alone (into a recording renderer)\n");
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
    std::printf("\nframe ratio misses: %d, stepping misses: %d\n", frameMiss, stepMiss);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::SceneCase> scenes = bench::allScenes();
    for (const auto& sc : scenes)
        benchmark::RegisterBenchmark(("frame/" + sc.name).c_str(), frameBench, sc)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    for (int n = 1; n <= 31; ++n) {
        bench::SceneCase sc = bench::levelScene(n);
        benchmark::RegisterBenchmark(("step/" + sc.name).c_str(), stepBench, sc)
            ->Unit(benchmark::kNanosecond)
            ->MinTime(0.2);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Figures figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    printTable(figures);
    benchmark::Shutdown();
    return 0;
}
