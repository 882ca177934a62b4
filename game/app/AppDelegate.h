// The application delegate: screen fitting, state loading, first scene,
// and the background / foreground events.
#pragma once

#include "eng/Engine.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The game's names and defaults, for the backend that starts it.
    static eng::AppConfig config();

    // Shift that centres the 1080 x 1920 canvas in the visible area; set by
    // the launch step, applied to every scene's layer.
    static eng::Vec2 screenOffset;
    // The fit of a frame size: policy and offset (the launch step's rule).
    struct Fit {
        eng::FitPolicy policy;
        eng::Vec2 offset;
        eng::Size visible;
    };
    static Fit fitFor(eng::Size framePx);
    // Fits the view's frame size to the canvas and sets screenOffset.
    static void fitView(eng::View& view);
    // After the frame size changed (a resized window): fit again and move
    // the running scene's layer to the new offset.
    static void refit();
    // Delegates alive in the process (exactly one once started).
    static int liveCount();
};
