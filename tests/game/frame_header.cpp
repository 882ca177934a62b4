// The header bar of a level: pause menu and level grid, dialogs, hint
// purchase, free coins and the gift box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "levels/S005.h"
#include "levels/S021.h"
#include "levels/S025.h"
#include "levels/S026.h"
#include "levels/S031.h"
#include "levels/shared/LampGrid.h"
#include "support/GameHarness.h"

namespace {

constexpr eng::Vec2 kPause{100, 1820}, kHint{980, 1820}, kFreeCoins{100, 1640}, kGift{980, 1640};
constexpr eng::Vec2 kBuy{540, 752};
constexpr eng::Vec2 kMusic{340, 740}, kSound{540, 740}, kHome{740, 740};
// Below the dialogs and clear of every bar button.
constexpr eng::Vec2 kEmpty{540, 100};

LayerHeader* headerOf(GameHarness& h) {
    auto* level = h.layer<LevelShell>();
    return level ? level->header : nullptr;
}

void tap(GameHarness& h, eng::Vec2 p) {
    h.tap(p.x, p.y);
}

eng::ScrollView* grid(GameHarness& h) {
    auto views = h.findAll("ScrollView");
    return views.size() == 1 ? static_cast<eng::ScrollView*>(views[0]) : nullptr;
}

eng::Button* cell(eng::ScrollView* view, int level) {
    for (eng::Node* n : view->getContainer()->getChildren())
        if (n->kind() == "Button" && n->getTag() == level) return static_cast<eng::Button*>(n);
    return nullptr;
}

// Where a grid cell is on the canvas right now.
eng::Vec2 cellOnCanvas(eng::ScrollView* view, int level) {
    eng::Button* b = cell(view, level);
    return b->getParent()->convertToWorldSpace(b->getPosition());
}

// The badge image drawn on the cell centred at x, or "" without one.
std::string badgeAt(eng::ScrollView* view, float x) {
    for (eng::Node* n : view->getContainer()->getChildren())
        if (n->kind() == "Sprite" && n->getPosition() == eng::Vec2(x + 40, 90))
            return static_cast<eng::Sprite*>(n)->getImagePath();
    return "";
}

// The gift timer steps once a second of play; line its next step up with
// the next tick so the wall clock it reads is known to a tenth of a second.
void stepGiftTimer(GameHarness& h, LayerHeader* header) {
    header->timeGiftTick = 0.95f;
    h.frames(4);
}

}  // namespace

TEST(HeaderGrid, CellsBadgesAndOffsetFollowTheHighestLevel) {
    struct Case {
        int level;
        float offset;
    };
    for (Case c : {Case{1, 0}, Case{2, 0}, Case{3, -50}, Case{31, -5650}}) {
        SCOPED_TRACE(c.level);
        GameHarness h;
        h.launchAtLevel(c.level);  // the router unlocks it
        ASSERT_EQ(ControlData::varLevel, c.level);
        h.back();
        ASSERT_STREQ(headerOf(h)->openDialogName(), "pause");

        eng::ScrollView* view = grid(h);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPosition(), eng::Vec2(90, 870));
        EXPECT_EQ(view->getViewSize(), eng::Size(900, 260));
        EXPECT_EQ(view->getInnerContainerSize(), eng::Size(10200, 260));
        EXPECT_EQ(view->getContentOffset().x, c.offset);

        int cells = 0;
        for (eng::Node* n : view->getContainer()->getChildren()) cells += n->kind() == "Button";
        EXPECT_EQ(cells, 50);
        for (int l = 1; l <= 50; ++l) {
            SCOPED_TRACE(l);
            eng::Button* b = cell(view, l);
            ASSERT_NE(b, nullptr);
            const float x = 200.f * l - 100.f;
            EXPECT_EQ(b->getPosition(), eng::Vec2(x, 130));
            const bool locked = l > c.level;
            EXPECT_EQ(b->getImagePath(),
                      locked ? "img/img_level_lock.png" : "img/img_level_unlock.png");
            EXPECT_EQ(badgeAt(view, x), l < c.level    ? "img/img_level_pass.png"
                                        : l == c.level ? ""
                                                       : "img/img_lock_ic.png");
        }
        EXPECT_NE(h.findLabel("50"), nullptr);
    }
}

TEST(HeaderGrid, TapRoutesToUnlockedCellsOnlyAndDragScrolls) {
    GameHarness h;
    h.launchAtLevel(3);
    h.back();
    eng::ScrollView* view = grid(h);
    ASSERT_NE(view, nullptr);

    // A drag that starts on an unlocked cell scrolls and routes nowhere.
    const float before = view->getContentOffset().x;
    eng::Vec2 from = cellOnCanvas(view, 2);
    h.drag(from, from - eng::Vec2(300, 0));
    h.wait(1.5);
    ASSERT_EQ(h.sceneName(), "S003");
    ASSERT_STREQ(headerOf(h)->openDialogName(), "pause");
    EXPECT_LT(view->getContentOffset().x, before - 100);

    // Back to where the cells were, so the taps below land inside the view.
    view->setContentOffset(eng::Vec2(before, 0));
    tap(h, cellOnCanvas(view, 4));  // locked
    h.wait(0.2);
    ASSERT_EQ(h.sceneName(), "S003");
    EXPECT_EQ(ControlData::varLevelPlay, 3);

    tap(h, cellOnCanvas(view, 2));
    h.frames(1);
    EXPECT_EQ(h.sceneName(), "S002");
    EXPECT_EQ(ControlData::varLevelPlay, 2);
    EXPECT_EQ(ControlData::varLevel, 3);

    // Replaying level 2, the highest unlocked cell, 3, is one to route to.
    h.wait(1);
    h.back();
    view = grid(h);
    ASSERT_NE(view, nullptr);
    // A finger that slides off the cell, less than a scroll's distance,
    // and lets go there changed its mind: no level opens.
    const eng::Vec2 edge = cellOnCanvas(view, 3) + eng::Vec2(80, 0);  // the cell is 170 wide
    const float offset = view->getContentOffset().x;
    h.down(0, edge.x, edge.y);
    h.move(0, edge.x + 9, edge.y);
    h.up(0, edge.x + 9, edge.y);
    h.wait(0.2);
    ASSERT_EQ(h.sceneName(), "S002");
    EXPECT_EQ(view->getContentOffset().x, offset) << "it scrolled";
    tap(h, cellOnCanvas(view, 3));
    h.frames(1);
    EXPECT_EQ(h.sceneName(), "S003");
    EXPECT_EQ(ControlData::varLevelPlay, 3);
}

// The mouse wheel over the grid scrolls it a fifth of its width a notch,
// and nowhere else on the menu does.
TEST(HeaderGrid, TheWheelScrollsTheGrid) {
    GameHarness h;
    h.launchAtLevel(1);
    h.back();
    eng::ScrollView* view = grid(h);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->getContentOffset().x, 0);
    h.wheel(540, 1000, 0, -2);
    h.wait(0.5);
    EXPECT_EQ(view->getContentOffset().x, -360);
    h.wheel(540, 600, 0, -2);  // below the grid
    h.wait(0.5);
    EXPECT_EQ(view->getContentOffset().x, -360);
    h.wheel(540, 1000, 0, 5);
    h.wait(0.5);
    EXPECT_EQ(view->getContentOffset().x, 0);
    EXPECT_STREQ(headerOf(h)->openDialogName(), "pause");
}

TEST(HeaderDialogs, BackKeyOpensClosesAndOpensThePauseMenu) {
    GameHarness h;
    h.launchAtLevel(2);
    LayerHeader* header = headerOf(h);
    const char* expected[] = {"pause", "none", "pause"};
    for (const char* name : expected) {
        h.back();
        EXPECT_STREQ(header->openDialogName(), name);
        EXPECT_EQ(header->isDialogOpen, header->layerDialog != nullptr);
        EXPECT_EQ(grid(h) != nullptr, std::string(name) == "pause");
    }
}

TEST(HeaderDialogs, TapOnTheLevelClosesAnyDialog) {
    struct Case {
        eng::Vec2 opener;
        const char* name;
    };
    for (Case c : {Case{kPause, "pause"}, Case{kHint, "hint"}, Case{kFreeCoins, "freecoins"}}) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        h.launchAtLevel(3);
        LayerHeader* header = headerOf(h);
        tap(h, c.opener);
        ASSERT_STREQ(header->openDialogName(), c.name);
        // One dialog at a time.
        tap(h, kPause);
        EXPECT_STREQ(header->openDialogName(), c.name);

        tap(h, kEmpty);
        EXPECT_STREQ(header->openDialogName(), "none");
        EXPECT_EQ(header->layerDialog, nullptr);
        EXPECT_TRUE(h.findAll("ScrollView").empty());
    }
}

// While a header dialog is open, a touch away from its buttons closes it
// and nothing else: no key, lamp, card or piece under it plays, whether the
// level is played through menu buttons or through touch handlers of its own.
TEST(HeaderDialogs, ATouchUnderAnOpenDialogOnlyClosesIt) {
    struct Case {
        int level;
        const char* dialog;
        std::vector<eng::Vec2> touch;  // down, moves, up: over a playing piece
        // The piece's state, read before and after the touch.
        std::function<std::string(GameHarness&)> state;
    };
    auto shell = [](GameHarness& h) { return h.layer<LevelShell>(); };
    const Case cases[] = {
        {5,
         "pause",
         {{540, 600}},  // the answer lamp, between resume and sound
         [](GameHarness& h) { return std::to_string(lamps::isOn(h.layer<S005>()->arrBall[1])); }},
        {31,
         "pause",
         {{180, 800}},  // the first digit box
         [](GameHarness& h) { return h.layer<S031>()->arrLabel[0]->getString(); }},
        {26,
         "hint",
         {S026::getPosCard(8)},  // a card beside the hint text
         [](GameHarness& h) {
             std::string open;
             for (eng::Sprite* face : h.layer<S026>()->arrImg)
                 open += face->isVisible() ? '1' : '0';
             return open + " " + std::to_string(h.layer<S026>()->varSelect);
         }},
        {25,
         "freecoins",
         {S025::getPosCell(0)},  // a cell: it would be chosen
         [](GameHarness& h) { return std::to_string(h.layer<S025>()->varSelect); }},
        {21,
         "gift",
         {{540, 400}, {540, 700}, {540, 1000}},  // a drag over the pieces
         [](GameHarness& h) {
             std::string at;
             for (eng::Sprite* piece : h.layer<S021>()->arrSprite) {
                 eng::Vec2 p = piece->getPosition();
                 at += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
             }
             return at;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameHarness h;
        h.launchAtLevel(c.level);
        LayerHeader* header = headerOf(h);
        const std::string dialog = c.dialog;
        if (dialog == "pause") tap(h, kPause);
        if (dialog == "hint") {
            ControlData::setIsHints(c.level);
            tap(h, kHint);
        }
        if (dialog == "freecoins") tap(h, kFreeCoins);
        if (dialog == "gift") {
            h.host().setWallClock(ControlData::mTimeAds + 14400.5);
            stepGiftTimer(h, header);
            tap(h, kGift);
        }
        ASSERT_STREQ(header->openDialogName(), c.dialog);
        const std::string before = c.state(h);
        const int jewels = ControlData::varJewel;
        h.audio().clear();

        auto touch = [&h, &t = c.touch] {
            h.down(0, t.front().x, t.front().y);
            for (std::size_t i = 1; i + 1 < t.size(); ++i) h.move(0, t[i].x, t[i].y);
            h.up(0, t.back().x, t.back().y);
            h.wait(0.3);
        };
        touch();

        EXPECT_STREQ(header->openDialogName(), "none");
        EXPECT_EQ(c.state(h), before);
        EXPECT_TRUE(h.audio().requests().empty());
        EXPECT_FALSE(shell(h)->isBusy);
        EXPECT_EQ(ControlData::varLevelPlay, c.level);
        EXPECT_EQ(ControlData::varJewel, jewels);

        // The dialog gone, the same touch plays the level.
        touch();
        EXPECT_NE(c.state(h), before);
    }
}

TEST(HeaderDialogs, MusicAndSoundSwitchesShowTheirState) {
    GameHarness h;
    h.launchAtLevel(2);
    LayerHeader* header = headerOf(h);
    h.back();
    ASSERT_NE(header->spriteMusic, nullptr);
    EXPECT_EQ(header->spriteMusic->getImagePath(), "img/img_btn_mon.png");
    EXPECT_EQ(header->spriteSound->getImagePath(), "img/img_btn_aon.png");

    h.audio().clear();
    tap(h, kSound);  // off: no click
    EXPECT_FALSE(ControlAudio::isSound);
    EXPECT_EQ(header->spriteSound->getImagePath(), "img/img_btn_aoff.png");
    tap(h, kSound);  // on again: the click is heard
    EXPECT_TRUE(ControlAudio::isSound);
    EXPECT_EQ(header->spriteSound->getImagePath(), "img/img_btn_aon.png");
    EXPECT_EQ(h.audio().requests(), std::vector<std::string>{"effect raw/button_click.mp3"});

    h.audio().clear();
    tap(h, kMusic);
    EXPECT_FALSE(ControlAudio::isMusic);
    EXPECT_EQ(header->spriteMusic->getImagePath(), "img/img_btn_moff.png");
    tap(h, kMusic);
    EXPECT_TRUE(ControlAudio::isMusic);
    EXPECT_EQ(header->spriteMusic->getImagePath(), "img/img_btn_mon.png");
    EXPECT_EQ(h.audio().requests().back(), "music raw/music.mp3");
    EXPECT_STREQ(header->openDialogName(), "pause");

    tap(h, kHome);
    h.frames(1);
    EXPECT_EQ(h.sceneName(), "SceneHome");
}

TEST(HeaderHint, BoughtAtFortyFiveCoinsRefusedAtFortyFour) {
    struct Case {
        int coins;
        bool bought;
    };
    for (Case c : {Case{45, true}, Case{44, false}}) {
        SCOPED_TRACE(c.coins);
        GameHarness h;
        h.launchAtLevel(5);
        LayerHeader* header = headerOf(h);
        ControlData::varJewel = c.coins;
        ControlData::isJewelUpdate = true;
        tap(h, kHint);
        ASSERT_STREQ(header->openDialogName(), "hint");
        EXPECT_NE(h.findLabel("You want to be suggested right?"), nullptr);
        EXPECT_EQ(h.findLabel("Answer of addition."), nullptr);

        tap(h, kBuy);
        EXPECT_STREQ(header->openDialogName(), c.bought ? "hint" : "freecoins");
        EXPECT_EQ(ControlData::varJewel, c.bought ? 0 : 44);
        EXPECT_EQ(h.findLabel("Answer of addition.") != nullptr, c.bought);
        EXPECT_EQ(h.findLabel("You want to be suggested right?"), nullptr);

        h.back();
        h.wait(0.2);
        EXPECT_EQ(header->labelJewel->getString(), c.bought ? "0" : "44");

        if (!c.bought) continue;
        // Killed right after buying: the hint stays bought and its coins
        // stay spent.
        h.restart();
        EXPECT_EQ(ControlData::varJewel, 0);
        EXPECT_TRUE(ControlData::getIsHints(5));
        ControlData::sendLevel(5);
        h.wait(0.7);
        ASSERT_EQ(h.sceneName(), "S005");
        tap(h, kHint);
        EXPECT_NE(h.findLabel("Answer of addition."), nullptr);
        EXPECT_EQ(h.findLabel("You want to be suggested right?"), nullptr);
    }
}

// Replaying an earlier level, the hint bought is that level's: the one
// played, not the highest unlocked.
TEST(HeaderHint, AHintBoughtWhileReplayingIsTheReplayedLevels) {
    GameHarness h;
    h.launchAtLevel(5);
    ControlData::sendLevel(3);
    h.wait(0.7);
    ASSERT_EQ(h.sceneName(), "S003");
    ControlData::varJewel = 45;
    tap(h, kHint);
    tap(h, kBuy);
    EXPECT_EQ(ControlData::varJewel, 0);
    EXPECT_NE(h.findLabel("The number of sides of the polygons is the code."), nullptr);
    EXPECT_TRUE(ControlData::getIsHints(3));
    EXPECT_FALSE(ControlData::getIsHints(5));
    // Open again, it shows the hint and asks for no more coins.
    h.back();
    tap(h, kHint);
    EXPECT_NE(h.findLabel("The number of sides of the polygons is the code."), nullptr);
    EXPECT_EQ(h.findLabel("You want to be suggested right?"), nullptr);
}

TEST(HeaderHint, PictureHintAndSharedTexts) {
    GameHarness h;
    h.launchAtLevel(8);
    ControlData::setIsHints(8);
    tap(h, kHint);
    eng::Sprite* pic = h.findSprite("8/8_hints.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getPosition(), eng::Vec2(540, 900));
    EXPECT_FLOAT_EQ(pic->getScale(), 0.6f);

    // Levels 2 and 7 share their text.
    for (int level : {2, 7}) {
        GameHarness g;
        g.launchAtLevel(level);
        ControlData::setIsHints(level);
        tap(g, kHint);
        eng::Label* text = g.findLabel("Turn on the light as suggested.");
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->getFontSize(), 48.f);
    }
}

TEST(HeaderHint, LevelTwentySixOpensItsHintCardsEveryTimeTheHintShows) {
    GameHarness h;
    h.launchAtLevel(26);
    auto* level = h.layer<S026>();
    ASSERT_NE(level, nullptr);
    auto openCards = [level] {
        int n = 0;
        for (eng::Sprite* face : level->arrImg) n += face && face->isVisible();
        return n;
    };
    ASSERT_EQ(openCards(), 0);
    ControlData::setIsHints(26);
    for (int shown = 0; shown < 2; ++shown) {
        tap(h, kHint);
        EXPECT_NE(h.findLabel("Same card twice."), nullptr);
        EXPECT_EQ(openCards(), 12);  // the pairs of pictures 0 to 5
        h.back();
        for (eng::Sprite* face : level->arrImg)
            if (face) face->setVisible(false);
    }
}

TEST(HeaderFreeCoins, WatchAsksForAVideoAndTheLabelFollowsTheCallback) {
    GameHarness h;
    h.launchAtLevel(2);
    LayerHeader* header = headerOf(h);
    const int start = ControlData::varJewel;
    tap(h, kFreeCoins);
    ASSERT_STREQ(header->openDialogName(), "freecoins");
    tap(h, kBuy);  // the watch button sits where the buy button does
    EXPECT_STREQ(header->openDialogName(), "none");
    ASSERT_FALSE(h.hostRequests().empty());
    EXPECT_EQ(h.hostRequests().back(), "showRewardsVideos");

    // The label freezes while a dialog is open and catches up once it closes.
    h.back();
    h.video(true);
    h.wait(0.3);
    EXPECT_EQ(header->labelJewel->getString(), std::to_string(start));
    h.back();
    h.wait(0.3);
    EXPECT_EQ(header->labelJewel->getString(), std::to_string(start + 35));
}

TEST(HeaderGift, CountdownTexts) {
    GameHarness h;
    h.launchAtLevel(1);
    LayerHeader* header = headerOf(h);
    struct Case {
        double elapsed;
        const char* text;
    };
    // Both ways a minute's digits are padded, each with one and two-digit
    // seconds either side of ten.
    for (Case c : {Case{0.5, "4:00:00"}, Case{1.5, "3:59:59"}, Case{591.5, "3:50:09"},
                   Case{590.5, "3:50:10"}, Case{595.5, "3:50:05"}, Case{13800.5, "0:10:00"},
                   Case{13801.5, "0:09:59"}, Case{13850.5, "0:09:10"}, Case{13851.5, "0:09:09"}}) {
        h.host().setWallClock(ControlData::mTimeAds + c.elapsed);
        stepGiftTimer(h, header);
        EXPECT_EQ(header->labelTimeGift->getString(), c.text);
        EXPECT_TRUE(header->labelTimeGift->isVisible());
    }
    // Tapping the box while it counts down only clicks.
    h.audio().clear();
    tap(h, kGift);
    EXPECT_STREQ(header->openDialogName(), "none");
    EXPECT_EQ(h.audio().requests(), std::vector<std::string>{"effect raw/button_click.mp3"});
}

TEST(HeaderGift, PaysFortyThenOneOrTwoMore) {
    GameHarness h;
    h.launchAtLevel(1);
    LayerHeader* header = headerOf(h);
    int expected = 40;
    bool grewByOne = false, grewByTwo = false;
    // Enough claims that both random steps show up.
    for (int claim = 0; claim < 16; ++claim) {
        SCOPED_TRACE(claim);
        h.host().setWallClock(ControlData::mTimeAds + 14400.5);
        stepGiftTimer(h, header);
        ASSERT_TRUE(header->isGiftReady);
        EXPECT_FALSE(header->labelTimeGift->isVisible());
        h.wait(0.35);
        EXPECT_NE(header->spriteGift->getImagePath(), "img/img_gift0.png");  // animating

        const int before = ControlData::varJewel;
        tap(h, kGift);
        ASSERT_STREQ(header->openDialogName(), "gift");
        const int paid = ControlData::varJewel - before;
        EXPECT_EQ(paid, expected);
        EXPECT_NE(h.findLabel("You receive " + std::to_string(paid) + " coins."), nullptr);
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", -1), ControlData::varJewel);
        expected = ControlData::getCoinsAds();
        EXPECT_TRUE(expected == paid + 1 || expected == paid + 2) << expected;
        grewByOne |= expected == paid + 1;
        grewByTwo |= expected == paid + 2;

        // The box stops and the countdown starts again at four hours.
        h.wait(0.2);
        EXPECT_EQ(header->spriteGift->getImagePath(), "img/img_gift0.png");
        EXPECT_EQ(header->spriteGift->getNumberOfRunningActions(), 0u);
        h.back();
        ASSERT_STREQ(header->openDialogName(), "none");
        stepGiftTimer(h, header);
        EXPECT_EQ(header->labelTimeGift->getString(), "4:00:00");
    }
    EXPECT_TRUE(grewByOne);
    EXPECT_TRUE(grewByTwo);
}

// A player who plays in short sessions still gets the first gift four
// hours of wall-clock time after the first start.
TEST(HeaderGift, TheFirstGiftIsDueFourHoursAfterTheFirstStartAcrossLaunches) {
    GameHarness h;
    h.launchAtLevel(1);
    const double firstStart = ControlData::mTimeAds;
    auto session = [&h](double sinceFirst, double firstStart) {
        h.host().setWallClock(firstStart + sinceFirst);
        h.restart();
        ControlData::sendLevel(1);
        EXPECT_TRUE(h.waitUntilBuilt("S001"));
        LayerHeader* header = headerOf(h);
        stepGiftTimer(h, header);
        return header;
    };
    for (int hour : {1, 2, 3}) {
        SCOPED_TRACE(hour);
        LayerHeader* header = session(3600.0 * hour + 60, firstStart);
        EXPECT_EQ(ControlData::mTimeAds, firstStart);
        EXPECT_FALSE(header->isGiftReady);
        EXPECT_EQ(header->labelTimeGift->getString().substr(0, 2), std::to_string(3 - hour) + ":");
    }
    LayerHeader* header = session(14400.5, firstStart);
    EXPECT_TRUE(header->isGiftReady);
    tap(h, kGift);
    EXPECT_STREQ(header->openDialogName(), "gift");
    EXPECT_NE(h.findLabel("You receive 40 coins."), nullptr);
}

// The claim time, the balance and the next gift's amount reach the disk in
// one flush, so a kill at any moment of a claim leaves either no claim or
// all of it: never a restarted timer without the coins, never the same
// amount paid again.
TEST(HeaderGift, AClaimIsStoredInOneFlushAndSurvivesAKill) {
    GameHarness h;
    h.launchAtLevel(1);
    LayerHeader* header = headerOf(h);
    h.host().setWallClock(ControlData::mTimeAds + 14400.5);
    stepGiftTimer(h, header);
    ASSERT_TRUE(header->isGiftReady);

    eng::Settings& store = *eng::Settings::getInstance();
    const std::uint64_t flushes = store.flushCount();
    const int before = ControlData::varJewel;
    tap(h, kGift);
    ASSERT_STREQ(header->openDialogName(), "gift");
    EXPECT_EQ(store.flushCount(), flushes + 1);
    const int coins = ControlData::varJewel;
    const double claimed = ControlData::mTimeAds;
    const int next = ControlData::getCoinsAds();
    ASSERT_EQ(coins, before + 40);
    ASSERT_NE(next, 40);

    h.restart();  // killed right after the claim
    EXPECT_EQ(ControlData::varJewel, coins);
    EXPECT_EQ(ControlData::mTimeAds, claimed);
    EXPECT_EQ(ControlData::getCoinsAds(), next);
}
