/*
 * Tests how the game fits its 1080x1920 design to a screen, what state a launch leaves, and how
 * the loop behaves when the app goes to the background and returns. The fit is checked on three
 * levels: the computed policy and offset, the engine's view, and the position of the frame that
 * holds the scene's content. A table of screens serves both the launch test and the resize test.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "support/GameHarness.h"

namespace {

struct FitCase {
    eng::Size screen;
    eng::FitPolicy policy;
    eng::Vec2 offset;
    eng::Size visible;
};

// Screens taller than 9:16 keep the full width: 1080x2340 shows 2340 units of height, and half of
// the extra 420 gives the offset 210. Wider ones keep the full height: 1536x2048 has the scale
// 2048 / 1920, so 1440 units of width are visible and the offset is (1440 - 1080) / 2 = 180.
const FitCase kFits[] = {
    {{1080, 1920}, eng::FitPolicy::FixedWidth, {0, 0}, {1080, 1920}},
    {{720, 1280}, eng::FitPolicy::FixedWidth, {0, 0}, {1080, 1920}},
    {{1080, 2340}, eng::FitPolicy::FixedWidth, {0, 210}, {1080, 2340}},
    {{1080, 2400}, eng::FitPolicy::FixedWidth, {0, 240}, {1080, 2400}},
    {{1536, 2048}, eng::FitPolicy::FixedHeight, {180, 0}, {1440, 1920}},
    {{1200, 1920}, eng::FitPolicy::FixedHeight, {60, 0}, {1200, 1920}},
};

}  // namespace

TEST(CoreStartup, FitTableAndTheLaunchedView) {
    for (const FitCase& c : kFits) {
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        AppDelegate::Fit fit = AppDelegate::fitFor(c.screen);
        EXPECT_EQ(fit.policy, c.policy);
        EXPECT_EQ(fit.offset, c.offset);
        EXPECT_EQ(fit.visible, c.visible);

        GameHarness::Options opts;
        opts.screen = c.screen;
        GameHarness h(opts);
        h.launch();
        eng::Director* d = eng::Director::getInstance();
        ASSERT_NE(d->getView(), nullptr);
        EXPECT_EQ(d->getView()->getFitPolicy(), c.policy);
        EXPECT_EQ(d->getView()->getDesignResolutionSize(), eng::Size(1080, 1920));
        EXPECT_EQ(AppDelegate::screenOffset, c.offset);
        // The engine's own view of the fit agrees with the offset's rule.
        eng::Size vis = d->getVisibleSize();
        // The engine's sizes are compared with a tolerance, which leaves room for rounding in the
        // scaling.
        EXPECT_NEAR(vis.width, c.visible.width, 0.01);
        EXPECT_NEAR(vis.height, c.visible.height, 0.01);
        ASSERT_NE(h.frame(), nullptr);
        EXPECT_EQ(h.frame()->getPosition(), c.offset);
    }
}

TEST(CoreStartup, LaunchRunsTheHomeScreenAtFortyFramesWithState) {
    GameHarness h;
    h.launch();
    eng::Director* d = eng::Director::getInstance();
    // 0.025 seconds a frame is 40 frames a second.
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 0.025);
    EXPECT_EQ(h.sceneName(), "SceneHome");
    EXPECT_EQ(ControlData::varLevel, 1);
    EXPECT_EQ(ControlData::varLevelPlay, 1);
}

TEST(CoreStartup, BackgroundStopsTheLoopAndFlushesWithoutTouchingAudio) {
    GameHarness h;
    h.launch();
    h.wait(1.0);  // home screen built, music asked for
    // Drops the requests made by the home screen, so that the final check covers only the way to
    // the background and back.
    h.audio().clear();
    ControlData::setCoinsAds(41);  // written without a flush
    std::uint64_t frames = eng::Director::getInstance()->getFrameCount();

    h.background();
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    h.frames(20);
    // The 20 frames run in the background must not count; the two after the return must.
    EXPECT_EQ(eng::Director::getInstance()->getFrameCount(), frames);
    h.foreground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    h.frames(2);
    EXPECT_EQ(eng::Director::getInstance()->getFrameCount(), frames + 2);
    EXPECT_TRUE(h.audio().requests().empty());

    // The flush at background made the unflushed value lasting.
    h.restart();
    // The default is 40, so 41 can only have come from storage.
    EXPECT_EQ(ControlData::getCoinsAds(), 41);
}

TEST(CoreStartup, ResizedWindowIsFittedAgain) {
    GameHarness h;
    h.launch();
    h.wait(0.6);
    eng::View* view = eng::Director::getInstance()->getView();
    // The order makes the offset change each time: (180, 0), then (0, 210), then (0, 0). The last
    // step shows that an earlier offset is cleared.
    for (const FitCase& c : {kFits[4], kFits[2], kFits[0]}) {
        view->setFrameSize(c.screen);
        // The view needs its new size before the refit. The frame already on screen has to move
        // too, which is checked before another scene replaces it.
        AppDelegate::refit();
        EXPECT_EQ(view->getFitPolicy(), c.policy);
        EXPECT_EQ(AppDelegate::screenOffset, c.offset);
        EXPECT_EQ(h.frame()->getPosition(), c.offset);
        // A scene made after the resize stands at the new offset too.
        ControlData::navigator.show(Navigator::Shop);
        h.frames(1);
        ASSERT_EQ(h.sceneName(), "SceneShop");
        EXPECT_EQ(h.frame()->getPosition(), c.offset);
    }
}
