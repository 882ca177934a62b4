// Hot paths of the engine: a headless frame of a busy scene, a full software
// frame at 1080 x 1920, and a touch through a stack of listeners.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameDriver.h"
#include "app/AppDelegate.h"
#include "eng/Engine.h"
#include "eng/Headless.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

using namespace eng;

namespace {

// The smallest application the host can launch. It fixes a 1080 x 1920 design space, which the
// scene positions below are written in, and a frame interval of 0.025 s, or 40 frames per second.
class BenchApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* d = Director::getInstance();
        d->getView()->setDesignResolutionSize(1080, 1920, FitPolicy::FixedWidth);
        d->setAnimationInterval(0.025);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

std::string scratchDir() {
    auto dir = std::filesystem::temp_directory_path() / "brainvale-bench";
    // An existing folder is not an error here, so repeated runs share the same one.
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The application is passed by reference, so callers declare it before the host and it is
// destroyed after it.
std::unique_ptr<HeadlessHost> makeHost(BenchApp& app) {
    HeadlessOptions o;
    o.config = AppDelegate::config();
    o.assetRoot = BRAINVALE_ASSET_DIR;
    o.dataDir = scratchDir();
    auto host = std::make_unique<HeadlessHost>(o);
    host->launch(app);
    return host;
}

// A level-like scene: backdrop, a few hundred sprites and labels, some of
// them animated and a few scheduled.
Scene* busyScene(int nodes) {
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    Sprite* bg = Sprite::create("img/img_bg.png");
    bg->setPosition(540, 960);
    bg->setScale(2.f);
    layer->addChild(bg);
    // Everything follows from the index, so each run gets the same scene. With 300 nodes that is
    // 30 labels and 270 sprites, of which 100 nodes spin and 12 have a timer.
    for (int i = 0; i < nodes; ++i) {
        Node* n = nullptr;
        if (i % 10 == 0) {
            n = Label::createWithTTF(std::to_string(i), "fonts/fonts_games.TTF", 40);
        } else {
            n = Sprite::create(i % 2 ? "img/img_box.png" : "header/bh_ic_coins.png");
            n->setScale(0.2f);
        }
        // The multipliers scatter the nodes without a random source: i = 10 gives x = 60 + 970 %
        // 960 = 70 and y = 100 + 530 = 630. The remainders keep x within 60..1019 and y within
        // 100..1799.
        n->setPosition(static_cast<float>(60 + (i * 97) % 960),
                       static_cast<float>(100 + (i * 53) % 1700));
        // The endless rotation means the scene never settles, so later frames still have animation
        // work to do.
        if (i % 3 == 0) n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
        if (i % 25 == 0) n->schedule([](float) {}, 0.1f, "tick");
        layer->addChild(n, i % 5);
    }
    return s;
}

void BM_HeadlessStep(benchmark::State& state) {
    BenchApp app;
    auto host = makeHost(app);
    Director::getInstance()->runWithScene(busyScene(static_cast<int>(state.range(0))));
    // Two untimed frames come first, so that the cost of starting the scene stays out of the
    // measured loop.
    host->step(2);
    for (auto _ : state) host->step(1);
    state.SetItemsProcessed(state.iterations());  // items = frames
    state.SetLabel("items/s = frames per CPU second");
}
BENCHMARK(BM_HeadlessStep)->Arg(300)->Unit(benchmark::kMicrosecond);

// The real thing: a level scene with its header bar, once built.
void BM_LevelSceneStep(benchmark::State& state) {
    GameDriver::Options o;
    o.assetRoot = BRAINVALE_ASSET_DIR;
    GameDriver game(o);
    if (!game.launchAtLevel(static_cast<int>(state.range(0)))) {
        // The benchmark has to leave before its timing loop once it is marked as skipped.
        state.SkipWithError("the level did not build");
        return;
    }
    // Counted before the loop, so the report shows how many live nodes the frame time belongs to.
    state.counters["nodes"] = static_cast<double>(Node::liveCount());
    for (auto _ : state) game.host().step(1);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items/s = frames per CPU second");
}
BENCHMARK(BM_LevelSceneStep)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame1080x1920(benchmark::State& state) {
    BenchApp app;
    auto host = makeHost(app);
    Director* d = Director::getInstance();
    d->runWithScene(busyScene(200));
    host->step(2);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Surface* target = makeRgbaSurface(1080, 1920);
    auto r = SdlRenderer::forSurface(target);
    for (auto _ : state) {
        r->beginFrame();
        drawScene(*r, d->getRunningScene());
        r->endFrame();
    }
    state.SetItemsProcessed(state.iterations());
    r.reset();
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SoftwareFrame1080x1920)->Unit(benchmark::kMillisecond);

// Stacks twelve layers, each with its own listener, and times a press and release at the centre of
// the canvas. One item is one such pair.
void BM_TouchThroughListeners(benchmark::State& state) {
    BenchApp app;
    auto host = makeHost(app);
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    int reached = 0;
    for (int i = 0; i < 12; ++i) {
        Layer* l = Layer::create();
        s->addChild(l, i);
        TouchHandlers h;
        // Every listener looks and passes, so the touch visits all twelve.
        h.began = [&reached](Touch&) {
            ++reached;
            return false;
        };
        h.swallow = false;
        d->getEventDispatcher()->addTouchListener(l, h);
    }
    d->runWithScene(s);
    host->step(1);
    for (auto _ : state) {
        host->touchDown(0, {540, 960});
        host->touchUp(0, {540, 960});
    }
    state.SetItemsProcessed(state.iterations());
    // A check on the setup as well as a figure: 12,000 calls over 1,000 iterations report 12, and
    // a lower number means some listeners were not visited. Zero iterations report 0 instead of
    // dividing by zero.
    state.counters["listeners_per_touch"] =
        state.iterations() ? static_cast<double>(reached) / static_cast<double>(state.iterations())
                           : 0;
}
BENCHMARK(BM_TouchThroughListeners)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
