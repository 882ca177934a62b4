// The home screen and its settings panel, played through the headless game.
#include "core/ControlAudio.h"
#include "screens/SceneHome.h"
#include "screens_steps.h"

using namespace screens;

namespace {

// Drives the home screen, its settings panel, and the launches and levels around them by taps at
// fixed canvas positions. It then checks scene names, sprite image paths, static game state and
// the harness's log of audio and host requests. Tests on the fixture get one harness and a reset
// shop flag; the restart tests build their own harnesses, some sharing a data directory, to act
// out quitting and launching again. Audio counts run from the last clear of the log, so where a
// test clears it decides which taps a count covers.
class HomeTest : public ScreensTest {
protected:
    // The wait outlasts the half second a screen takes to build, so labels and buttons exist
    // afterwards. A failed ASSERT here returns from this helper only; the calling test carries on.
    void launchHome() {
        h.launch();
        h.wait(0.6);
        ASSERT_EQ(h.sceneName(), "SceneHome");
    }
    // Looks the layer up on every call, so no test holds a pointer to a home screen that a scene
    // change has replaced.
    SceneHome* home() { return h.layer<SceneHome>(); }
    GameHarness h;
};

TEST_F(HomeTest, FreshInstallShowsCoinsPlaysMusicHidesBannerAndPlayStartsLevelOne) {
    launchHome();
    EXPECT_NE(h.findSprite("menu/menu_title.png"), nullptr);
    ASSERT_NE(home()->labelJewel, nullptr);
    EXPECT_EQ(home()->labelJewel->getString(), "1");
    EXPECT_EQ(countAudio(h, "music raw/music.mp3"), 1);
    EXPECT_EQ(countRequests(h, "showAdmob false"), 1);

    h.audio().clear();
    tapAndSettle(h, kHomePlay);
    EXPECT_EQ(h.sceneName(), "S001");
    EXPECT_EQ(ControlData::varLevelPlay, 1);
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
    // Pressing play clears this flag, which the shop reads to choose where its close button leads.
    EXPECT_FALSE(SceneShop::isSceneMenu);
}

// The music the home screen started goes on through a level and back home;
// it is not started over.
TEST_F(HomeTest, MusicGoesOnThroughALevelAndBackHome) {
    launchHome();
    // The log is not cleared after this, so the count of 1 at the end spans both visits to home; a
    // restart of the track would make it 2.
    ASSERT_EQ(countAudio(h, "music raw/music.mp3"), 1);
    tapAndSettle(h, kHomePlay);
    ASSERT_EQ(h.sceneName(), "S001");
    h.back();                     // the pause menu
    tapAndSettle(h, {740, 740});  // its home button
    ASSERT_EQ(h.sceneName(), "SceneHome");
    EXPECT_EQ(countAudio(h, "music raw/music.mp3"), 1);
    EXPECT_EQ(countAudio(h, "stopMusic"), 0);
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());
}

TEST_F(HomeTest, CoinLabelFollowsTheBalanceOnTheNextTick) {
    launchHome();
    h.video(true);
    h.wait(0.2);
    // The balance starts at 1 and the video reward adds 35, giving 36. The update flag is down
    // again once the label has caught up.
    EXPECT_EQ(home()->labelJewel->getString(), "36");
    EXPECT_FALSE(ControlData::isJewelUpdate);
}

TEST_F(HomeTest, BackKeyDoesNothingWithOrWithoutThePanel) {
    launchHome();
    h.audio().clear();
    h.back();
    h.wait(0.6);
    EXPECT_EQ(h.sceneName(), "SceneHome");
    EXPECT_FALSE(home()->isSettingOpen);

    tap(h, kHomeSetting);
    ASSERT_TRUE(home()->isSettingOpen);
    // Opening the panel clicks, so the log is emptied again; the check for silence then concerns
    // the back key alone.
    h.audio().clear();
    h.back();
    h.wait(0.6);
    EXPECT_EQ(h.sceneName(), "SceneHome");
    EXPECT_TRUE(home()->isSettingOpen);
    EXPECT_TRUE(h.audio().requests().empty());
}

TEST_F(HomeTest, PanelClosesOnATouchElsewhereWithAClick) {
    launchHome();
    tap(h, kHomeSetting);
    ASSERT_TRUE(home()->isSettingOpen);
    ASSERT_NE(home()->layerSetting, nullptr);
    EXPECT_NE(h.findLabel("Setting"), nullptr);

    h.audio().clear();
    h.tap(540, 200);  // on no button
    EXPECT_FALSE(home()->isSettingOpen);
    EXPECT_EQ(home()->layerSetting, nullptr);
    EXPECT_EQ(h.findLabel("Setting"), nullptr);
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);

    // With the panel closed, a touch elsewhere is silent.
    h.audio().clear();
    // The same point that closed the panel a moment ago, so the only difference is the panel's
    // state.
    h.tap(540, 200);
    EXPECT_TRUE(h.audio().requests().empty());
    EXPECT_EQ(h.sceneName(), "SceneHome");
}

TEST_F(HomeTest, PanelCloseButtonAndSecondOpenGiveOnePanel) {
    launchHome();
    tap(h, kHomeSetting);
    h.audio().clear();
    tap(h, kHomeSetting);  // the home buttons answer under the panel
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
    EXPECT_TRUE(home()->isSettingOpen);
    // A second panel stacked on the first would bring a second ColorLayer.
    EXPECT_EQ(h.findAll("ColorLayer").size(), 1u);

    h.audio().clear();
    tap(h, kPanelClose);
    EXPECT_FALSE(home()->isSettingOpen);
    EXPECT_TRUE(h.findAll("ColorLayer").empty());
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
}

TEST_F(HomeTest, ButtonsBelowTheOpenPanelStillAnswer) {
    launchHome();
    tap(h, kHomeSetting);
    ASSERT_TRUE(home()->isSettingOpen);
    tapAndSettle(h, kHomeAddCoins);
    EXPECT_EQ(h.sceneName(), "SceneShop");
}

TEST_F(HomeTest, RateOnThePanelOpensTheStorePageWithoutRecordingIt) {
    launchHome();
    tap(h, kHomeSetting);
    h.audio().clear();
    tap(h, kPanelRate);
    EXPECT_EQ(countRequests(h, "openRate"), 1);
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
    EXPECT_TRUE(home()->isSettingOpen);
    // The rate dialog sets this flag for four or five stars; the panel's button leaves it unset.
    EXPECT_FALSE(ControlData::getIsRate());
}

TEST_F(HomeTest, SwitchesActAtOnceWithoutClickAndShowTheirState) {
    launchHome();
    tap(h, kHomeSetting);
    EXPECT_EQ(home()->spriteMusic->getImagePath(), "img/img_btn_mon.png");
    EXPECT_EQ(home()->spriteSound->getImagePath(), "img/img_btn_aon.png");

    h.audio().clear();
    tap(h, kPanelMusic);
    EXPECT_FALSE(ControlAudio::isMusic);
    EXPECT_EQ(home()->spriteMusic->getImagePath(), "img/img_btn_moff.png");
    EXPECT_EQ(countAudio(h, "stopMusic"), 1);
    EXPECT_EQ(countAudio(h, "music raw/music.mp3"), 0);

    tap(h, kPanelSound);
    EXPECT_FALSE(ControlAudio::isSound);
    EXPECT_EQ(home()->spriteSound->getImagePath(), "img/img_btn_aoff.png");
    // The log was last cleared before the music switch, so this covers both switches.
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 0);

    h.audio().clear();
    tap(h, kPanelMusic);
    EXPECT_TRUE(ControlAudio::isMusic);
    EXPECT_EQ(home()->spriteMusic->getImagePath(), "img/img_btn_mon.png");
    EXPECT_EQ(countAudio(h, "music raw/music.mp3"), 1);

    // A reopened panel shows the states as they are now.
    tap(h, kPanelClose);
    tap(h, kHomeSetting);
    // Sound was left off and music on, so a panel built with fixed default images would fail here.
    EXPECT_EQ(home()->spriteSound->getImagePath(), "img/img_btn_aoff.png");
}

// A switch is stored the moment it changes, on the home panel and in a
// level's pause menu: the app quit right after keeps it.
TEST(HomeRestartTest, SwitchesAreStoredWhenTheyChange) {
    struct Case {
        const char* where;
        eng::Vec2 music, sound;  // the switches there
    };
    // Both places run the same three sessions. Music and sound go from on/on to off/on, then to
    // on/off, and the last launch must find on/off.
    for (const Case& c :
         {Case{"home", kPanelMusic, kPanelSound}, Case{"pause", {340, 740}, {540, 740}}}) {
        SCOPED_TRACE(c.where);
        // These tests do not use the ScreensTest fixture, so the static flag, which outlives a
        // test within one process, is reset by hand.
        SceneShop::isSceneMenu = true;
        // Declared before the harnesses so that it is destroyed after them; the directory is
        // removed once the last one is gone.
        ScopedDataDir dir;
        ASSERT_FALSE(dir.path().empty());
        {
            // The inner block ends the session: its harness is destroyed before the next one opens
            // the same directory.
            GameHarness h(dir.options());
            if (std::string(c.where) == "home") {
                h.launch();
                h.wait(0.6);
                tap(h, kHomeSetting);
            } else {
                h.launchAtLevel(1);
                h.back();  // the pause menu
            }
            tap(h, c.music);
            ASSERT_FALSE(ControlAudio::isMusic);
        }
        {
            // Quit at once, home not built again.
            GameHarness h(dir.options());
            h.launch();
            h.wait(0.6);
            EXPECT_FALSE(ControlAudio::isMusic);
            EXPECT_TRUE(ControlAudio::isSound);
            EXPECT_EQ(countAudio(h, "music raw/music.mp3"), 0);
            if (std::string(c.where) == "home") {
                tap(h, kHomeSetting);
            } else {
                tapAndSettle(h, kHomePlay);
                h.back();
            }
            // Flips both switches, so the last launch has to see the opposite of what this one
            // found.
            tap(h, c.sound);
            tap(h, c.music);
            ASSERT_FALSE(ControlAudio::isSound);
        }
        GameHarness h(dir.options());
        // No wait follows, as the switches are expected to be loaded by the time launch returns.
        h.launch();
        EXPECT_TRUE(ControlAudio::isMusic);
        EXPECT_FALSE(ControlAudio::isSound);
    }
}

TEST(HomeRestartTest, PlayStartsTheHighestUnlockedLevelNotTheLastPlayed) {
    SceneShop::isSceneMenu = true;
    ScopedDataDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        GameHarness h(dir.options());
        // Unlocks level 12 in the shared directory; launching at level 5 next must not lower it.
        h.launchAtLevel(12);
    }
    GameHarness h(dir.options());
    h.launchAtLevel(5);
    ASSERT_EQ(ControlData::varLevel, 12);
    completeLevel(h);
    tapAndSettle(h, kEndHome);
    ASSERT_EQ(h.sceneName(), "SceneHome");
    // Completing level 5 moves the level to play to 6 while the highest unlocked stays 12, so the
    // two differ when play is pressed and the scene shows which one it used.
    ASSERT_EQ(ControlData::varLevelPlay, 6);
    tapAndSettle(h, kHomePlay);
    EXPECT_EQ(h.sceneName(), "S012");
    EXPECT_EQ(ControlData::varLevelPlay, 12);
}

TEST(HomeRestartTest, BannerIsHiddenOnlyWhileLevelFiveIsLocked) {
    SceneShop::isSceneMenu = true;
    GameHarness h;
    h.launchAtLevel(3);
    // Later counts are relative to this one, so requests made while launching do not matter.
    const int base = countRequests(h, "showAdmob false");
    completeLevel(h);  // unlocks level 4: the complete screen hides it
    EXPECT_EQ(countRequests(h, "showAdmob false"), base + 1);
    tapAndSettle(h, kEndHome);
    ASSERT_EQ(h.sceneName(), "SceneHome");
    // Home asks as well, since level 4 is the highest unlocked.
    EXPECT_EQ(countRequests(h, "showAdmob false"), base + 2);

    tapAndSettle(h, kHomePlay);
    ASSERT_EQ(h.sceneName(), "S004");
    completeLevel(h);  // unlocks level 5: from now on the banner is left alone
    ASSERT_EQ(ControlData::varLevel, 5);
    EXPECT_EQ(countRequests(h, "showAdmob false"), base + 2);
    tapAndSettle(h, kEndHome);
    ASSERT_EQ(h.sceneName(), "SceneHome");
    // Home is built again, now with level 5 unlocked, and adds no request.
    EXPECT_EQ(countRequests(h, "showAdmob false"), base + 2);
}

}  // namespace
