#include "app/AppDelegate.h"

#include <algorithm>
#include <memory>

#include "core/ControlData.h"
#include "levels/LevelTable.h"
#include "screens/SceneEnd.h"
#include "screens/SceneHome.h"
#include "screens/SceneRate.h"
#include "screens/SceneShop.h"

namespace {

constexpr eng::Size kDesign{1080, 1920};
constexpr eng::Size kAssets{1080, 1920};
constexpr double kFrameInterval = 0.025;  // 40 frames per second
int gLive = 0;

// The one place that knows every scene class: the router and the scenes
// reach them through these routes.
void registerRoutes(Navigator& routes) {
    routes.add(Navigator::Home, &SceneHome::createScene, "menu");
    routes.add(Navigator::End, &SceneEnd::createScene, "end");
    routes.add(Navigator::Shop, &SceneShop::createScene, "shop");
    routes.add(Navigator::Rate, &SceneRate::createScene, "rate");
    routes.addLevels(&levels::createScene);
    // The dialogs and the header bar, on every screen and level.
    routes.addShared("img");
    routes.addShared("header");
}

}  // namespace

eng::Vec2 AppDelegate::screenOffset{0, 0};

AppDelegate::AppDelegate() {
    ++gLive;
    // Done on construction, so the routes exist before launch creates the first scene.
    registerRoutes(ControlData::navigator);
}
AppDelegate::~AppDelegate() {
    --gLive;
}

int AppDelegate::liveCount() {
    return gLive;
}

eng::AppConfig AppDelegate::config() {
    eng::AppConfig c;
    c.name = "Brainvale";
    c.dataFolderName = "brainvale";
    c.settingsFile = "settings.dat";
    c.settingsHeader = "brainvale-settings 1";
    c.designSize = kDesign;
    c.frameInterval = kFrameInterval;
    c.firstAssets = {"menu/menu_bg.jpg", "menu/menu_play.png", "img/img_bg.png"};
    c.font = ControlData::kFont;
    return c;
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisampling = 0;
    eng::setGLContextAttrs(attrs);
}

AppDelegate::Fit AppDelegate::fitFor(eng::Size framePx) {
    float fw = framePx.width;
    float fh = framePx.height;
    Fit fit;
    // A frame wider than the canvas keeps the full height and gains width: 1200 x 1600 gives w =
    // 1440 and an offset of -0.5 * (1080 - 1440) = 180.
    if (fw / fh > kDesign.width / kDesign.height) {
        float w = fw * kDesign.height / fh;
        fit.policy = eng::FitPolicy::FixedHeight;
        fit.visible = eng::Size(w, kDesign.height);
        fit.offset = eng::Vec2(-0.5f * (kDesign.width - w), 0.f);
    } else {
        // An equal ratio lands here too, with no offset. A 1080 x 2400 frame gives h = 2400 and
        // moves the canvas up by 240.
        float h = fh * kDesign.width / fw;
        fit.policy = eng::FitPolicy::FixedWidth;
        fit.visible = eng::Size(kDesign.width, h);
        fit.offset = eng::Vec2(0.f, -0.5f * (kDesign.height - h));
    }
    return fit;
}

void AppDelegate::fitView(eng::View& view) {
    Fit fit = fitFor(view.getFrameSize());
    view.setDesignResolutionSize(kDesign.width, kDesign.height, fit.policy);
    screenOffset = fit.offset;
}

void AppDelegate::refit() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getView()) return;
    fitView(*director->getView());
    eng::Scene* scene = director->getRunningScene();
    // Only the first child is shifted, so a scene has to add its canvas layer first.
    if (scene && !scene->getChildren().empty())
        scene->getChildren().front()->setPosition(screenOffset);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getView())
        director->setView(std::make_unique<eng::View>(config().name, kDesign, kDesign));
    director->setAnimationInterval(kFrameInterval);
    fitView(*director->getView());
    eng::setContentScaleFactor(
        std::min(kAssets.height / kDesign.height, kAssets.width / kDesign.width));
    ControlData::loadDataForGames();
    // Until the home screen has built, its backdrop shows.
    eng::Scene* backdrop = eng::Scene::create();
    eng::Layer* canvas = eng::Layer::create();
    canvas->setPosition(screenOffset);
    backdrop->addChild(canvas);
    ControlData::createSprite(canvas, SceneHome::kBackdrop, 2, eng::Vec2(540, 960), 0);
    director->setPlaceholder(backdrop);
    director->runWithScene(SceneHome::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    // ControlData setters such as setIsHints and setCoinsAds write without flushing; this saves
    // what they left pending.
    eng::Settings::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
}
