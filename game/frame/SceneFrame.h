// The frame every screen and level is built on: a layer wrapped in its own
// scene, built 0.5 s after creation, then ticking ten times a second and
// taking the back key and touches.
#pragma once

#include "eng/Engine.h"

class SceneFrame : public eng::Layer {
public:
    bool isBusy = false;  // input gate: building, or leaving

    // The class name ("SceneHome", "S001", ...), for state dumps.
    virtual const char* className() const = 0;

    // Where the 1080 x 1920 canvas sits in the visible area, as the view's
    // fit places it: half the extra width or height. Every scene's layer
    // stands there.
    static eng::Vec2 screenOffset();

protected:
    friend class eng::Maker;  // create() below
    SceneFrame() = default;
    bool init() override;  // schedules the deferred build under "init"

    virtual void initStartXX() = 0;
    virtual void updateTick(float /*dt*/) {}
    virtual void onKeyReleased(eng::KeyCode /*key*/) {}
    virtual bool onTouchBegan(eng::Touch& /*t*/) { return false; }
    virtual void onTouchMoved(eng::Touch& /*t*/) {}
    virtual void onTouchEnded(eng::Touch& /*t*/) {}
    // A cancelled claimed touch. Levels that drag end the drag here.
    virtual void onTouchCancelled(eng::Touch& /*t*/) {}

    // Has the texture cache release the textures no node uses any more.
    static void purgeUnusedTextures();

private:
    void deferredBuild();
};

// createScene / create for a frame class T (Base is SceneFrame or a class
// derived from it, such as LevelShell).
template <class T, class Base = SceneFrame>
class FrameOf : public Base {
public:
    static T* create() { return eng::make<T>(); }
    static eng::Scene* createScene() {
        return createScene([](T&) {});
    }
    // The same, with `prepare` given the new layer before it is placed (the
    // level table hands a level its row so).
    template <class Prepare>
    static eng::Scene* createScene(Prepare&& prepare) {
        eng::Scene* scene = eng::Scene::create();
        // The screen keeps the last drawn frame until the build.
        scene->setWaitsForContent(true);
        T* layer = create();
        if (layer) {
            prepare(*layer);
            layer->setPosition(SceneFrame::screenOffset());
            scene->addChild(layer);
        }
        return scene;
    }
};
