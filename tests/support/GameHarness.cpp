#include "support/GameHarness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/HostRequest.h"
#include "core/TradeHelper.h"
#include "support/Steps.h"

#ifndef BRAINVALE_ASSET_DIR
#define BRAINVALE_ASSET_DIR ""
#endif

namespace fs = std::filesystem;

struct GameHarness::Recorder : HostBridge {
    std::vector<std::string> requests;
    void call(const char* name, const char* sig, int arg) override {
        requests.push_back(hostrequest::describe(name, sig, arg));
    }
};

namespace {

std::string makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "brainvale-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
    return pattern;
}

void collect(eng::Node* node, const std::string& kind, std::vector<eng::Node*>& out) {
    if (!node) return;
    if (node->kind() == kind) out.push_back(node);
    for (eng::Node* child : node->getChildren()) collect(child, kind, out);
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options opts) : opts_(std::move(opts)) {
    if (opts_.dataDir.empty()) {
        dataDir_ = makeTempDir();
        ownDir_ = true;
    } else {
        dataDir_ = opts_.dataDir;
        fs::create_directories(dataDir_);
    }
    recorder_ = std::make_unique<Recorder>();
    makeHost();
}

GameHarness::~GameHarness() {
    if (TradeHelper::getBridge() == recorder_.get()) TradeHelper::setBridge(nullptr);
    host_.reset();  // releases every scene while the delegate still exists
    app_.reset();
    ControlData::resetForTests();
    eng::Settings::getInstance()->clear();
    if (ownDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void GameHarness::makeHost() {
    eng::HeadlessOptions ho;
    ho.config = AppDelegate::config();
    ho.frameSize = opts_.screen;
    ho.assetRoot = BRAINVALE_ASSET_DIR;
    ho.dataDir = dataDir_;
    ho.startTime = opts_.startTime;
    host_ = std::make_unique<eng::HeadlessHost>(ho);
}

void GameHarness::launch() {
    // A new process: every game variable as before start-up, the store
    // read back from the data directory only.
    ControlData::resetForTests();
    AppDelegate::screenOffset = eng::Vec2(0, 0);
    eng::Settings::getInstance()->clear();
    eng::Director::getInstance()->startAnimation();
    TradeHelper::setBridge(recorder_.get());
    app_ = std::make_unique<AppDelegate>();
    host_->launch(*app_);
}

void GameHarness::restart() {
    double clock = host_->wallClock();
    if (TradeHelper::getBridge() == recorder_.get()) TradeHelper::setBridge(nullptr);
    host_.reset();
    app_.reset();
    opts_.startTime = clock;
    makeHost();
    launch();
}

void GameHarness::launchAtLevel(int n) {
    launch();
    ControlData::sendLevel(n);
    const std::string name = steps::levelName(n < 1 ? 1 : (n > 31 ? 31 : n));
    // The replacement lands next frame, the build half a second later.
    if (!waitUntilBuilt(name)) throw std::runtime_error("level scene not built: " + name);
}

bool GameHarness::waitUntilBuilt(const std::string& name) {
    for (int i = 0; i < 200; ++i) {
        SceneFrame* f = frame();
        if (f && sceneName() == name && f->isScheduled("update")) return true;
        frames(1);
    }
    SceneFrame* f = frame();
    return f && sceneName() == name && f->isScheduled("update");
}

void GameHarness::wait(double seconds) {
    double dt = eng::Director::getInstance()->getAnimationInterval();
    frames(static_cast<int>(std::lround(seconds / dt)));
}

void GameHarness::frames(int n) {
    host_->step(n);
}

eng::Vec2 GameHarness::world(float x, float y) const {
    return eng::Vec2(x, y) + AppDelegate::screenOffset;
}

void GameHarness::tap(float x, float y) {
    down(0, x, y);
    up(0, x, y);
}

void GameHarness::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    down(0, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        eng::Vec2 p = from + (to - from) * t;
        move(0, p.x, p.y);
    }
    up(0, to.x, to.y);
}

void GameHarness::down(int id, float x, float y) {
    host_->touchDown(id, world(x, y));
    frames(1);
}

void GameHarness::move(int id, float x, float y) {
    host_->touchMove(id, world(x, y));
    frames(1);
}

void GameHarness::up(int id, float x, float y) {
    host_->touchUp(id, world(x, y));
    frames(1);
}

void GameHarness::cancel(int id, float x, float y) {
    host_->touchCancel(id, world(x, y));
    frames(1);
}

void GameHarness::back() {
    host_->keyBack();
    frames(1);
}

void GameHarness::background() {
    host_->enterBackground();
}
void GameHarness::foreground() {
    host_->enterForeground();
}

void GameHarness::purchase(bool ok) {
    TradeHelper::onBuyedItems(ok ? 1 : 0);
}
void GameHarness::video(bool ok) {
    TradeHelper::onRewardsAds(ok ? 1 : 0);
}

SceneFrame* GameHarness::frame() const {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<SceneFrame*>(scene->getChildren().front().get());
}

std::string GameHarness::sceneName() const {
    SceneFrame* f = frame();
    return f ? f->className() : "";
}

eng::RecordingAudio& GameHarness::audio() {
    return host_->recorder();
}

const std::vector<std::string>& GameHarness::hostRequests() const {
    return recorder_->requests;
}

void GameHarness::clearHostRequests() {
    recorder_->requests.clear();
}

std::vector<eng::Node*> GameHarness::findAll(const std::string& kind) const {
    std::vector<eng::Node*> out;
    collect(eng::Director::getInstance()->getRunningScene(), kind, out);
    return out;
}

eng::Sprite* GameHarness::findSprite(const std::string& imagePath) const {
    for (eng::Node* n : findAll("Sprite")) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (s && s->getImagePath() == imagePath) return s;
    }
    return nullptr;
}

eng::Label* GameHarness::findLabel(const std::string& text) const {
    for (eng::Node* n : findAll("Label")) {
        auto* l = dynamic_cast<eng::Label*>(n);
        if (l && l->getString() == text) return l;
    }
    return nullptr;
}
