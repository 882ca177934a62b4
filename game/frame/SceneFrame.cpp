#include "frame/SceneFrame.h"

bool SceneFrame::init() {
    if (!eng::Layer::init()) return false;
    // Built a moment after it is shown, so the previous scene is gone first.
    scheduleOnce([this](float) { deferredBuild(); }, 0.5f, "init");
    return true;
}

void SceneFrame::deferredBuild() {
    // No frame is drawn before the build below ends; the replaced scene
    // goes first, so that the build's purge releases its images.
    if (eng::Scene* scene = getScene()) scene->showContent();
    initStartXX();
    schedule([this](float dt) { updateTick(dt); }, 0.1f, "update");

    // Both listeners belong to this layer: they stop when it leaves the scene.
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->addKeyListener(this, [this](eng::KeyCode key) { onKeyReleased(key); });

    eng::TouchHandlers handlers;
    handlers.swallow = true;
    handlers.began = [this](eng::Touch& t) { return onTouchBegan(t); };
    handlers.moved = [this](eng::Touch& t) { onTouchMoved(t); };
    handlers.ended = [this](eng::Touch& t) { onTouchEnded(t); };
    handlers.cancelled = [this](eng::Touch& t) { onTouchCancelled(t); };
    events->addTouchListener(this, std::move(handlers));
}

void SceneFrame::purgeUnusedTextures() {
    eng::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

eng::Vec2 SceneFrame::screenOffset() {
    const eng::View* view = eng::Director::getInstance()->getView();
    if (!view) return eng::Vec2(0, 0);
    const eng::Size design = view->getDesignResolutionSize();
    const eng::Size visible = view->getVisibleSize();
    if (view->getFitPolicy() == eng::FitPolicy::FixedHeight)
        return eng::Vec2(-0.5f * (design.width - visible.width), 0.f);
    return eng::Vec2(0.f, -0.5f * (design.height - visible.height));
}
