// The coin shop: its rows, its close destination and its touches.
#include "screens/SceneShop.h"
#include "screens_steps.h"

using namespace screens;

namespace {

// Opens the coin shop from home or from a level and checks its rows, its touches and where closing
// it leads. A row tap sends a request to the host and leaves the shop open; coins are credited
// once the host reports the purchase. Closing depends on a static flag that play clears: while it
// is set the shop returns to home, afterwards to the level to play. The fixture sets that flag
// before each of its tests, while the close test sets it once and lets it carry over.
class ShopTest : public ScreensTest {
protected:
    void openFromHome() {
        h.launch();
        h.wait(0.6);
        tapAndSettle(h, kHomeAddCoins);
        ASSERT_EQ(h.sceneName(), "SceneShop");
    }
    GameHarness h;
};

TEST_F(ShopTest, ShowsTheFiveRows) {
    openFromHome();
    for (const char* text : {"SHOP", "35", "WATCH", "460", "1.99$", "1175+", "4.99$", "2400+",
                             "9.99$", "5000+", "19.99$"})
        EXPECT_NE(h.findLabel(text), nullptr) << text;
    eng::Label* pack3 = h.findLabel("2400+");
    ASSERT_NE(pack3, nullptr);
    // With the anchor at (0, 0.5) the text starts at x = 380 and is centred on y = 800, the height
    // at which the tests tap this row.
    EXPECT_EQ(pack3->getPosition(), eng::Vec2(380, 800));
    EXPECT_EQ(pack3->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_NE(h.findSprite("shop/shop_video_ic.png"), nullptr);
}

TEST_F(ShopTest, EachRowAsksTheHostSilentlyAndTheShopStaysOpen) {
    openFromHome();
    const struct {
        float y;
        const char* request;
    } rows[] = {{1460, "showRewardsVideos"},
                {1240, "showBuyItem 1"},
                {1020, "showBuyItem 2"},
                {800, "showBuyItem 3"},
                {580, "showBuyItem 4"}};
    h.audio().clear();
    for (const auto& r : rows) {
        h.tap(540, r.y);
        EXPECT_EQ(countRequests(h, r.request), 1) << r.request;
    }
    EXPECT_TRUE(h.audio().requests().empty());
    h.wait(0.7);
    EXPECT_EQ(h.sceneName(), "SceneShop");
    // Holds the pack tapped last; the rows were tapped in order, so that is 4.
    EXPECT_EQ(ControlData::inShopItemBuy, 4);
}

TEST_F(ShopTest, PurchaseReportedByTheHostCreditsThePackShownOnTheNextHome) {
    openFromHome();
    h.tap(540, 800);
    // The report names no pack: the 2400 coins follow from the row tapped just before.
    h.purchase(true);
    // One frame lets the game take in the report before the balance is read.
    h.frames(1);
    EXPECT_EQ(ControlData::varJewel, 1 + 2400);
    tapAndSettle(h, kShopClose);
    ASSERT_EQ(h.sceneName(), "SceneHome");
    h.wait(0.2);
    EXPECT_NE(h.findLabel("2401"), nullptr);
}

// The shop used to lock its rows and the back key after a touch on the
// popup; such a touch must change nothing.
TEST_F(ShopTest, TouchOutsideTheButtonsLeavesRowsAndBackKeyWorking) {
    openFromHome();
    h.audio().clear();
    // The total is compared instead of one request's count, so an unexpected request of any kind
    // shows up.
    const auto requests = h.hostRequests().size();
    for (eng::Vec2 p : {eng::Vec2(540, 150), eng::Vec2(540, 1860), eng::Vec2(60, 960)}) {
        h.tap(p.x, p.y);
        // Fetched anew after each tap, so a tap that closed the shop stops the test here.
        auto* shop = h.layer<SceneShop>();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(shop->isBusy);
    }
    EXPECT_TRUE(h.audio().requests().empty());
    EXPECT_EQ(h.hostRequests().size(), requests);

    h.tap(540, 800);
    EXPECT_EQ(countRequests(h, "showBuyItem 3"), 1);
    h.back();
    h.wait(0.7);
    EXPECT_EQ(h.sceneName(), "SceneHome");
}

TEST_F(ShopTest, BackKeyActsAsTheCloseButton) {
    openFromHome();
    h.audio().clear();
    h.back();
    EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
    h.wait(0.7);
    EXPECT_EQ(h.sceneName(), "SceneHome");
}

TEST(ShopCloseTest, DestinationDependsOnWhetherPlayWasPressed) {
    // Set once for all four blocks, whose order matters: the first two need the flag set, the
    // third clears it by pressing play, and the fourth relies on that.
    SceneShop::isSceneMenu = true;
    {
        SCOPED_TRACE("from home, before play");
        GameHarness h;
        h.launch();
        h.wait(0.6);
        tapAndSettle(h, kHomeAddCoins);
        tapAndSettle(h, kShopClose);
        EXPECT_EQ(h.sceneName(), "SceneHome");
    }
    {
        SCOPED_TRACE("from a level reached without play");
        GameHarness h;
        // Enters the level without pressing play, so the flag is still set and closing leads home
        // instead of back to level 3.
        h.launchAtLevel(3);
        tapAndSettle(h, kHeaderAddCoins);
        ASSERT_EQ(h.sceneName(), "SceneShop");
        tapAndSettle(h, kShopClose);
        EXPECT_EQ(h.sceneName(), "SceneHome");
    }
    {
        SCOPED_TRACE("from the level play started");
        GameHarness h;
        h.launch();
        h.wait(0.6);
        tapAndSettle(h, kHomePlay);
        ASSERT_EQ(h.sceneName(), "S001");
        tapAndSettle(h, kHeaderAddCoins);
        ASSERT_EQ(h.sceneName(), "SceneShop");
        tapAndSettle(h, kShopClose);
        EXPECT_EQ(h.sceneName(), "S001");  // a new scene of the level
    }
    {
        SCOPED_TRACE("from home, after play");
        GameHarness h;  // a new launch, same run: the flag stays cleared
        h.launchAtLevel(1);
        completeLevel(h);
        tapAndSettle(h, kEndHome);
        ASSERT_EQ(h.sceneName(), "SceneHome");
        tapAndSettle(h, kHomeAddCoins);
        tapAndSettle(h, kShopClose);
        // The shop was opened from home, yet closing it starts level 2, the level to play after
        // level 1 was completed.
        EXPECT_EQ(h.sceneName(), "S002");
        EXPECT_EQ(ControlData::varLevelPlay, 2);
    }
}

}  // namespace
