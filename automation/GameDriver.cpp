/*
 * Drives the game one frame at a time on a headless host. Touches, the wheel and the back key go
 * to the host and are followed by a frame; frames() is the one place where the clock and the frame
 * counters move on. Game state lives in statics and singletons outside the driver, so launch()
 * resets them before it builds a new delegate. launch() has to come before input, and a level can
 * be played once waitUntilBuilt() has seen its scene.
 */
#include "GameDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/HostRequest.h"
#include "core/TradeHelper.h"
#include "levels/LevelTable.h"

// The host activity of the driven game answers nothing: it writes each
// request down, and videos and purchases end only by the driver's word.
struct GameDriver::Recorder : HostBridge {
    std::vector<std::string> requests;
    void call(const char* name, const char* sig, int arg) override {
        requests.push_back(hostrequest::describe(name, sig, arg));
    }
};

namespace {

// Pre-order walk: a node goes in before its children, and this decides which match findSprite()
// and findLabel() return first.
void collect(eng::Node* node, const std::string& kind, std::vector<eng::Node*>& out) {
    if (!node) return;
    if (node->kind() == kind) out.push_back(node);
    for (eng::Node* child : node->getChildren()) collect(child, kind, out);
}

double interval() {
    return eng::Director::getInstance()->getAnimationInterval();
}

}  // namespace

GameDriver::GameDriver(Options opts)
    : opts_(std::move(opts)), recorder_(std::make_unique<Recorder>()) {
    if (opts_.dataDir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brainvale-game-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in place, so the pattern must be a
        // mutable string.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        opts_.dataDir = pattern;
        // Set only once the folder has been made here, so the destructor never deletes a folder
        // the caller named.
        ownDir_ = true;
    }
    makeHost();
}

GameDriver::~GameDriver() {
    // The bridge is a raw pointer to recorder_, which dies with this object. It is unhooked only
    // while it is still ours, so a bridge set later by someone else stays.
    if (TradeHelper::getBridge() == recorder_.get()) TradeHelper::setBridge(nullptr);
    host_.reset();  // releases every scene while the delegate still exists
    app_.reset();
    ControlData::resetForTests();
    eng::Settings::getInstance()->clear();
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ec;
    if (ownDir_) std::filesystem::remove_all(opts_.dataDir, ec);
}

void GameDriver::makeHost() {
    eng::HeadlessOptions ho;
    ho.config = AppDelegate::config();
    ho.frameSize = opts_.screen;
    ho.assetRoot = opts_.assetRoot;
    ho.dataDir = opts_.dataDir;
    ho.startTime = opts_.startTime;
    host_ = std::make_unique<eng::HeadlessHost>(ho);
    // Both start at the host's own clock, so the first frames() call does not take it for an
    // outside move.
    clockBase_ = lastClock_ = host_->wallClock();
    sinceBase_ = 0;
}

bool GameDriver::launch() {
    ControlData::resetForTests();
    AppDelegate::screenOffset = eng::Vec2(0, 0);
    eng::Settings::getInstance()->clear();
    eng::Director::getInstance()->startAnimation();
    // Hooked before the host launches, so requests made during start-up are recorded too.
    TradeHelper::setBridge(recorder_.get());
    app_ = std::make_unique<AppDelegate>();
    framesRun_ = 0;
    return host_->launch(*app_);
}

// Level 7 gives "S007". The buffer holds the S, up to six digits and the terminator; snprintf cuts
// anything longer.
std::string GameDriver::levelSceneName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "S%03d", n);
    return name;
}

// n goes to the router as given, but the name waited for is clamped: 0 waits for S001, and a
// number above kCount for the last level.
bool GameDriver::launchAtLevel(int n) {
    if (!launch()) return false;
    ControlData::sendLevel(n);
    // The replacement lands next frame, the build half a second later.
    return waitUntilBuilt(levelSceneName(n < 1 ? 1 : (n > levels::kCount ? levels::kCount : n)));
}

bool GameDriver::waitUntilBuilt(const std::string& name) {
    auto built = [&] {
        SceneFrame* f = frame();
        return f && sceneName() == name && f->isScheduled("update");
    };
    // Checked before each frame, so a scene already built costs none; the check after the loop
    // covers the 200th frame.
    for (int i = 0; i < 200; ++i) {
        if (built()) return true;
        frames(1);
    }
    return built();
}

void GameDriver::restart() {
    // Read before the host goes, then handed to makeHost() through opts_.startTime. The recorder
    // is kept, so earlier requests stay listed, while launch() sets elapsed() back to 0.
    const double clock = host_->wallClock();
    if (TradeHelper::getBridge() == recorder_.get()) TradeHelper::setBridge(nullptr);
    host_.reset();
    app_.reset();
    opts_.startTime = clock;
    makeHost();
    launch();
}

void GameDriver::wait(double seconds) {
    // At 1/40 s a frame, 0.6 s is 24 frames, and 0.01 s rounds to none.
    frames(std::llround(seconds / interval()));
}

void GameDriver::frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        // An exact comparison is right here: both values were read from the host, so any
        // difference means that someone set the clock in between.
        if (host_->wallClock() != lastClock_) {
            clockBase_ = host_->wallClock();
            sinceBase_ = 0;
        }
        // Multiplied from the base, not summed, so rounding errors do not pile up. With base 100
        // and 0.025 s a frame, the third frame is set to 100.05.
        host_->setWallClock(clockBase_ + static_cast<double>(sinceBase_) * interval());
        host_->step(1);
        ++sinceBase_;
        ++framesRun_;
        // Read back after the step, so whatever the step itself leaves in the clock is not
        // mistaken for a jump.
        lastClock_ = host_->wallClock();
    }
}

eng::Vec2 GameDriver::canvasToWorld(eng::Vec2 canvas) const {
    return canvas + AppDelegate::screenOffset;
}

double GameDriver::elapsed() const {
    return static_cast<double>(framesRun_) * interval();
}

void GameDriver::touch(void (eng::HeadlessHost::*phase)(int, eng::Vec2), int id, float x, float y) {
    (host_.get()->*phase)(id, canvasToWorld(eng::Vec2(x, y)));
    frames(1);
}

void GameDriver::tap(float x, float y) {
    down(0, x, y);
    up(0, x, y);
}

// The default 10 steps take 12 frames with the down and the up. From 0 to 100 in 4 steps the moves
// go to 25, 50, 75 and 100, so the last one is already at the end point. Fewer than 1 step would
// divide by zero.
void GameDriver::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    if (steps < 1) steps = 1;
    down(0, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        eng::Vec2 p = from + (to - from) * t;
        move(0, p.x, p.y);
    }
    up(0, to.x, to.y);
}

void GameDriver::down(int id, float x, float y) {
    touch(&eng::HeadlessHost::touchDown, id, x, y);
}

void GameDriver::move(int id, float x, float y) {
    touch(&eng::HeadlessHost::touchMove, id, x, y);
}

void GameDriver::up(int id, float x, float y) {
    touch(&eng::HeadlessHost::touchUp, id, x, y);
}

void GameDriver::cancel(int id, float x, float y) {
    touch(&eng::HeadlessHost::touchCancel, id, x, y);
}

void GameDriver::back() {
    host_->keyBack();
    frames(1);
}

void GameDriver::wheel(float x, float y, float dx, float dy) {
    // Only the pointer position is shifted by the screen offset; the notches are an amount, not a
    // point.
    host_->wheel(canvasToWorld(eng::Vec2(x, y)), eng::Vec2(dx, dy));
    frames(1);
}

void GameDriver::resize(eng::Size px) {
    eng::View* view = eng::Director::getInstance()->getView();
    if (!view) return;
    // The view must have the new size before the game refits to it. No frame is run here.
    view->setFrameSize(px);
    AppDelegate::refit();
}

void GameDriver::background() {
    host_->enterBackground();
}

void GameDriver::foreground() {
    host_->enterForeground();
}

void GameDriver::purchase(bool ok) {
    TradeHelper::onBuyedItems(ok ? 1 : 0);
}

void GameDriver::video(bool ok) {
    TradeHelper::onRewardsAds(ok ? 1 : 0);
}

SceneFrame* GameDriver::frame() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    // The layer is expected as the scene's first child; a first child of another type gives null.
    return dynamic_cast<SceneFrame*>(scene->getChildren().front().get());
}

std::string GameDriver::sceneName() {
    SceneFrame* f = frame();
    return f ? f->className() : "";
}

// The pointers are borrowed from the scene, so they may dangle once further frames remove nodes.
// Without a running scene the list is empty.
std::vector<eng::Node*> GameDriver::findAll(const std::string& kind) const {
    std::vector<eng::Node*> out;
    collect(eng::Director::getInstance()->getRunningScene(), kind, out);
    return out;
}

eng::Sprite* GameDriver::findSprite(const std::string& imagePath) const {
    for (eng::Node* n : findAll("Sprite")) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (s && s->getImagePath() == imagePath) return s;
    }
    return nullptr;
}

eng::Label* GameDriver::findLabel(const std::string& text) const {
    for (eng::Node* n : findAll("Label")) {
        auto* l = dynamic_cast<eng::Label*>(n);
        if (l && l->getString() == text) return l;
    }
    return nullptr;
}

eng::RecordingAudio& GameDriver::audio() {
    return host_->recorder();
}

const std::vector<std::string>& GameDriver::hostRequests() const {
    return recorder_->requests;
}

void GameDriver::clearHostRequests() {
    recorder_->requests.clear();
}
