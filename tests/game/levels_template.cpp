// The template level of game/README.md, built and played as a level of the
// game is: shell, header with its hint, win sequence.
#include <gtest/gtest.h>

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "levels/template/LevelTemplate.h"
#include "support/GameHarness.h"

TEST(LevelTemplate, BuildsWithItsHeaderShowsItsHintAndWinsOnTheThirdTap) {
    GameHarness h;
    h.launch();
    h.wait(0.6);
    // Made as the level table makes a level: its hint handed to its shell.
    eng::Director::getInstance()->replaceScene(LevelTemplate::createScene(
        [](LevelTemplate& level) { level.hint = Hint::text("Tap the star three times.", 60); }));
    ASSERT_TRUE(h.waitUntilBuilt("LevelTemplate"));
    auto* level = h.layer<LevelTemplate>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->header, nullptr);

    ControlData::setIsHints(ControlData::varLevelPlay);
    h.tap(980, 1820);
    EXPECT_NE(h.findLabel("Tap the star three times."), nullptr);
    h.back();

    for (int tap = 1; tap <= LevelTemplate::kTapsToWin; ++tap) {
        EXPECT_FALSE(level->isDone);
        h.tap(540, 960);
        EXPECT_EQ(level->labelTaps->getString(), std::to_string(tap));
    }
    EXPECT_TRUE(level->isDone);
    EXPECT_TRUE(level->header->isGameOver);
    h.tap(540, 960);  // a won level takes no more taps
    EXPECT_EQ(level->varTaps, LevelTemplate::kTapsToWin);
    h.wait(1.1);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
}
