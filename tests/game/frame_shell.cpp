// The scene frame's life cycle and the level shell's win sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace {

// A frame that claims every touch and counts what reaches it.
class Probe : public FrameOf<Probe> {
public:
    const char* className() const override { return "Probe"; }
    int builds = 0, ticks = 0, keys = 0, began = 0, moved = 0, ended = 0, cancelled = 0;
    static inline int allBuilds = 0;  // over every probe

protected:
    void initStartXX() override {
        ++builds;
        ++allBuilds;
    }
    void updateTick(float) override { ++ticks; }
    void onKeyReleased(eng::KeyCode) override { ++keys; }
    bool onTouchBegan(eng::Touch&) override {
        ++began;
        return true;
    }
    void onTouchMoved(eng::Touch&) override { ++moved; }
    void onTouchEnded(eng::Touch&) override { ++ended; }
    void onTouchCancelled(eng::Touch&) override { ++cancelled; }
};

Probe* showProbe(GameHarness& h) {
    eng::Director::getInstance()->replaceScene(Probe::createScene());
    h.frames(1);
    Probe* p = h.layer<Probe>();
    EXPECT_NE(p, nullptr);
    return p;
}

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(FrameScene, InputAndTicksStartOnlyWithTheDeferredBuild) {
    GameHarness h;
    h.launch();
    Probe* p = showProbe(h);
    ASSERT_NE(p, nullptr);

    h.wait(0.3);
    h.tap(540, 960);
    h.back();
    EXPECT_EQ(p->builds, 0);
    EXPECT_EQ(p->began + p->ended + p->keys + p->ticks, 0);

    h.wait(0.3);  // past the half second
    EXPECT_EQ(p->builds, 1);
    h.tap(540, 960);
    h.back();
    EXPECT_EQ(p->began, 1);
    EXPECT_EQ(p->ended, 1);
    EXPECT_EQ(p->keys, 1);

    const int before = p->ticks;
    h.wait(1.0);
    EXPECT_NEAR(p->ticks - before, 10, 1);  // ten a second
    EXPECT_EQ(p->builds, 1);
}

TEST(FrameScene, CancelledTouchReachesTheCancelHandlerOnly) {
    GameHarness h;
    h.launch();
    Probe* p = showProbe(h);
    ASSERT_NE(p, nullptr);
    h.wait(0.6);

    h.down(1, 300, 300);
    h.move(1, 400, 300);
    h.cancel(1, 400, 300);
    EXPECT_EQ(p->began, 1);
    EXPECT_EQ(p->moved, 1);
    EXPECT_EQ(p->ended, 0);
    EXPECT_EQ(p->cancelled, 1);
}

TEST(FrameScene, SceneReplacedBeforeItsBuildNeverBuilds) {
    GameHarness h;
    h.launch();
    Probe::allBuilds = 0;
    ASSERT_NE(showProbe(h), nullptr);
    h.wait(0.2);
    Probe* second = showProbe(h);
    ASSERT_NE(second, nullptr);
    h.wait(1.0);
    EXPECT_EQ(second->builds, 1);
    EXPECT_EQ(Probe::allBuilds, 1);  // the first one never built
}

TEST(LevelShell, WinLocksTheLevelAndShowsTheCompleteScreenOneSecondLater) {
    GameHarness h;
    h.launchAtLevel(4);
    auto* level = h.layer<LevelShell>();
    ASSERT_NE(level, nullptr);
    h.audio().clear();

    // The level's own win test makes this call; reaching it through a puzzle
    // belongs to that level's tests (and no input wins a placeholder).
    level->sendNextLevel();
    EXPECT_TRUE(level->isBusy);
    EXPECT_TRUE(level->header->isGameOver);
    EXPECT_EQ(ControlData::varLevelPlay, 5);

    h.back();
    h.tap(980, 1820);  // hint
    EXPECT_STREQ(level->header->openDialogName(), "none");

    h.wait(0.8);
    EXPECT_EQ(h.sceneName(), "S004");
    h.wait(0.4);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
    EXPECT_EQ(countOf(h.audio().requests(), "effect raw/pass.mp3"), 1);
    EXPECT_EQ(ControlData::varLevel, 5);  // unlocked by the win itself
}

// The app killed on the level complete screen, after its bonus: the next
// level is still unlocked when it starts again.
TEST(LevelShell, AWinStoresTheUnlockOfTheNextLevelAtOnce) {
    GameHarness h;
    h.launchAtLevel(1);
    h.down(1, 260, 800);  // the slide-to-unlock knob
    h.move(1, 600, 800);
    h.up(1, 830, 800);
    ASSERT_TRUE(h.layer<LevelShell>()->isBusy);
    EXPECT_EQ(ControlData::varLevel, 2);
    ASSERT_TRUE(h.waitUntilBuilt("SceneEnd"));
    h.wait(2.0);  // the box opens and pays
    ASSERT_EQ(ControlData::varJewel, 11);

    h.restart();
    EXPECT_EQ(ControlData::varLevel, 2);
    EXPECT_EQ(ControlData::varJewel, 11);
    h.wait(0.6);
    h.tap(540, 620);  // play
    EXPECT_TRUE(h.waitUntilBuilt("S002"));
}

// The shop would route back to the next level, skipping the complete
// screen and its bonus: once won, the bar's buttons only click.
TEST(LevelShell, AfterAWinPauseAndAddCoinsOnlyClickAndTheCompleteScreenPaysItsBonus) {
    GameHarness h;
    h.launchAtLevel(5);
    auto* level = h.layer<LevelShell>();
    ASSERT_NE(level, nullptr);
    const int coins = ControlData::varJewel;
    h.tap(540, 600);  // the answer lamp
    ASSERT_TRUE(level->isBusy);
    h.audio().clear();

    h.tap(100, 1820);  // pause
    h.tap(740, 1820);  // add coins
    EXPECT_STREQ(level->header->openDialogName(), "none");
    EXPECT_EQ(h.audio().requests(), std::vector<std::string>(2, "effect raw/button_click.mp3"));
    h.wait(0.2);
    EXPECT_EQ(h.sceneName(), "S005");

    ASSERT_TRUE(h.waitUntilBuilt("SceneEnd"));
    h.wait(2.0);  // the box opens
    EXPECT_EQ(ControlData::varJewel, coins + 10);
    EXPECT_EQ(ControlData::varLevelPlay, 6);
}
