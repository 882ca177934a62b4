// Moments that pay off: level 1's lock opens on the win, paid coins fly to
// the coin counter and are gone within a second, the last level's complete
// screen says every puzzle is solved. None of it changes what the game
// does: the balance, the coin label's timing and the scene flow stay.
#include <gtest/gtest.h>

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "screens_steps.h"
#include "support/GameHarness.h"

using namespace screens;

namespace {

int flyingCoins(GameHarness& h) {
    int n = 0;
    for (eng::Node* s : h.findAll("Sprite"))
        if (static_cast<eng::Sprite*>(s)->getImagePath() == "img/img_coin_fly.png") ++n;
    return n;
}

}  // namespace

TEST(Moments, LevelOnesLockOpensOnTheWin) {
    GameHarness h;
    h.launchAtLevel(1);
    eng::Sprite* shackle = h.findSprite("1/1_lock_shackle.png");
    ASSERT_NE(shackle, nullptr);
    const eng::Vec2 closed = shackle->getPosition();
    EXPECT_EQ(shackle->getRotation(), 0.f);
    h.drag({260, 800}, {880, 800});
    ASSERT_TRUE(h.layer<LevelShell>()->isDone);
    h.wait(0.5);
    EXPECT_GT(shackle->getPositionY(), closed.y + 20);  // lifted out of the body
    EXPECT_GT(shackle->getRotation(), 20.f);            // and swung aside
    EXPECT_EQ(shackle->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(h.sceneName(), "S001");  // the complete screen comes as before
    h.wait(0.6);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
}

TEST(Moments, TheGiftSendsCoinsToTheCounterBeforeItsNumberChanges) {
    GameHarness h;
    h.launchAtLevel(3);
    auto* header = h.layer<LevelShell>()->header;
    h.host().setWallClock(ControlData::mTimeAds + 14400.5);
    header->timeGiftTick = 0.95f;
    h.frames(4);
    ASSERT_TRUE(header->isGiftReady);
    const std::string shown = header->labelJewel->getString();
    h.tap(980, 1640);
    ASSERT_STREQ(header->openDialogName(), "gift");
    EXPECT_EQ(flyingCoins(h), 5);
    h.wait(1.0);
    EXPECT_EQ(flyingCoins(h), 0);                       // all arrived and gone
    EXPECT_EQ(header->labelJewel->getString(), shown);  // the number waits for the dialog
    h.back();
    h.wait(0.2);
    EXPECT_EQ(header->labelJewel->getString(), std::to_string(ControlData::varJewel));
    EXPECT_EQ(flyingCoins(h), 0);  // the same coins are not flown twice
}

TEST(Moments, CoinsPaidWhileTheShopIsOpenFlyOutOfTheirRow) {
    GameHarness h;
    h.launch();
    h.wait(0.6);
    tapAndSettle(h, kHomeAddCoins);
    ASSERT_EQ(h.sceneName(), "SceneShop");
    h.tap(540, 800);
    EXPECT_EQ(flyingCoins(h), 0);  // a request pays nothing yet
    h.purchase(true);
    h.wait(0.2);
    EXPECT_EQ(flyingCoins(h), 5);
    h.wait(1.0);
    EXPECT_EQ(flyingCoins(h), 0);
    h.purchase(false);
    h.wait(0.2);
    EXPECT_EQ(flyingCoins(h), 0);
}

TEST(Moments, OnlyTheLastLevelsCompleteScreenSaysEveryPuzzleIsSolved) {
    for (int level : {30, 31}) {
        SCOPED_TRACE(level);
        GameHarness h;
        h.launchAtLevel(level);
        completeLevel(h);
        EXPECT_EQ(h.findLabel("Every puzzle solved!") != nullptr, level == 31);
        EXPECT_EQ(flyingCoins(h), 5);  // the bonus, paid the first time
        h.wait(1.0);
        EXPECT_EQ(flyingCoins(h), 0);
    }
}
