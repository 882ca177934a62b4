#include "eng/Runtime.h"

#include <memory>

#include "eng/Assets.h"
#include "eng/Director.h"
#include "eng/Platform.h"
#include "eng/Settings.h"

namespace eng {

Runtime::Runtime(const AppConfig& config, Platform& platform, Size framePx, std::string assetRoot)
    : config_(config), platform_(platform), frame_(framePx), assetRoot_(std::move(assetRoot)) {
    install();
}

Runtime::~Runtime() {
    Director* d = Director::getInstance();
    d->reset();
    if (d->getPlatform() == &platform_) d->setPlatform(nullptr);
}

void Runtime::install() {
    Director* d = Director::getInstance();
    // A view left by an earlier run is reused; the frame size is ours.
    if (!d->getView()) d->setView(std::make_unique<View>(config_.name, frame_, config_.designSize));
    d->getView()->setFrameSize(frame_);
    d->setPlatform(&platform_);
    if (!assetRoot_.empty()) Assets::setRoot(assetRoot_);
}

std::string Runtime::settingsPath(const AppConfig& config, const std::string& dataDir) {
    return dataDir + "/" + config.settingsFile;
}

Runtime::Launch Runtime::launch(Application& app) {
    app_ = &app;
    install();
    // Another process on the same folder would undo our saves: no start.
    if (!Settings::getInstance()->open(settingsPath(config_, platform_.dataDir()),
                                       config_.settingsHeader))
        return Launch::DataFolderRefused;
    Director* d = Director::getInstance();
    if (config_.frameInterval > 0) d->setAnimationInterval(config_.frameInterval);
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching() ? Launch::Launched : Launch::NotLaunched;
}

void Runtime::enterBackground() {
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (app_) app_->applicationDidEnterBackground();
}

void Runtime::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

}  // namespace eng
