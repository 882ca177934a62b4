/*
 * Checks that level numbers and screen names lead to the right scene, and that entering a level
 * records progress only when it goes beyond the level reached so far. Calls go through
 * ControlData::sendLevel or its navigator, which ask for a scene change that takes effect on the
 * next frame. The tests therefore run a frame before they read the scene's name.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "support/GameHarness.h"
#include "support/Steps.h"

namespace {

// Null means that no level was stored, which a getter with a default value could not tell apart.
const eng::Settings::Value* storedLevel() {
    const auto& all = eng::Settings::getInstance()->all();
    auto it = all.find("vzq");
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace

TEST(CoreRouter, ClampsRecordsAndUnlocks) {
    struct Case {
        int varLevel, n;
        const char* scene;
        int play;
        int storedLevel;  // 0: nothing stored
    };
    // With 30 reached, 32 is cut to 31 and stored; with 31 reached, the same call stores nothing.
    // Numbers below 1 show S001, but varLevelPlay keeps the raw value, such as -4.
    const Case cases[] = {
        {31, 32, "S031", 31, 0}, {30, 32, "S031", 31, 31}, {3, 5, "S005", 5, 5},
        {9, 5, "S005", 5, 0},    {1, 0, "S001", 0, 0},     {1, -4, "S001", -4, 0},
        {1, 1, "S001", 1, 0},    {1, 2, "S002", 2, 2},     {5, 31, "S031", 31, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "varLevel " << c.varLevel << ", sendLevel " << c.n);
        // A new harness for each case keeps a level stored by one case from showing up in the
        // next.
        GameHarness h;
        h.launch();
        ControlData::varLevel = c.varLevel;
        ControlData::sendLevel(c.n);
        EXPECT_EQ(ControlData::varLevelPlay, c.play);
        const eng::Settings::Value* v = storedLevel();
        if (c.storedLevel == 0) {
            EXPECT_EQ(v, nullptr);
            EXPECT_EQ(ControlData::varLevel, c.varLevel);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->i, c.storedLevel);
            EXPECT_EQ(ControlData::varLevel, c.storedLevel);
        }
        h.frames(1);  // the replacement lands at the start of the next frame
        EXPECT_EQ(h.sceneName(), c.scene);
    }
}

TEST(CoreRouter, EveryLevelNumberHasItsScene) {
    GameHarness h;
    h.launch();
    // With the last level already reached, the walk below records no new progress.
    ControlData::varLevel = 31;
    for (int n = 1; n <= 31; ++n) {
        ControlData::sendLevel(n);
        h.frames(1);
        EXPECT_EQ(h.sceneName(), steps::levelName(n));
        ASSERT_NE(h.frame(), nullptr);
        EXPECT_EQ(h.frame()->getPosition(), AppDelegate::screenOffset);
    }
}

TEST(CoreRouter, LaunchAtLevelLeavesTheLevelBuilt) {
    GameHarness h;
    h.launchAtLevel(12);
    EXPECT_EQ(h.sceneName(), "S012");
    EXPECT_TRUE(h.frame()->isScheduled("update"));
    EXPECT_EQ(ControlData::varLevelPlay, 12);
    // The level launched into also counts as reached, not just as the one being played.
    EXPECT_EQ(ControlData::varLevel, 12);
}

// Each screen's route leads to it; a navigator without routes changes
// nothing.
TEST(CoreRouter, EveryScreenHasItsRoute) {
    GameHarness h;
    h.launch();
    const std::pair<Navigator::Screen, const char*> routes[] = {
        {Navigator::Shop, "SceneShop"},
        {Navigator::End, "SceneEnd"},
        {Navigator::Rate, "SceneRate"},
        {Navigator::Home, "SceneHome"},
    };
    for (const auto& [screen, name] : routes) {
        ControlData::navigator.show(screen);
        h.frames(1);
        EXPECT_EQ(h.sceneName(), name);
    }

    // A navigator without routes returns null or does nothing. Home was shown last above, so any
    // change of scene would be noticed.
    const Navigator none;
    EXPECT_EQ(none.create(Navigator::Shop), nullptr);
    EXPECT_EQ(none.createLevel(3), nullptr);
    none.show(Navigator::Shop);
    none.showLevel(3);
    h.frames(1);
    EXPECT_EQ(h.sceneName(), "SceneHome");
    // Levels run from 1 to 31; the numbers just outside give null.
    EXPECT_EQ(ControlData::navigator.createLevel(0), nullptr);
    EXPECT_EQ(ControlData::navigator.createLevel(32), nullptr);
}
