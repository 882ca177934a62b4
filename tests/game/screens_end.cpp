// The level complete screen. The levels are reached with launchAtLevel and
// won by starting their win sequence (see winRunningLevel).
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "screens/SceneEnd.h"
#include "screens_steps.h"

using namespace screens;

namespace {

enum class Leave { Next, Home, Back };

int countPrefix(GameHarness& h, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match at the beginning only, so this counts requests
    // that start with the prefix, whatever argument follows.
    for (const auto& r : h.hostRequests())
        if (r.rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(EndTest, InterstitialRateAndAnalyticsRulesAfterLevelsOneTwoAndFour) {
    struct Case {
        int level;
        Leave leave;
        bool interstitial;
        const char* analytics;  // expected request, or null for none
        const char* next;
    };
    // Winning moves play on to the next number, as level 4 shows with "showAnalysis 5" and S005.
    // After level 2 the next button leads to the rate screen instead, while home and the back key
    // are not diverted.
    const Case cases[] = {
        {1, Leave::Next, false, nullptr, "S002"},
        {1, Leave::Home, false, nullptr, "SceneHome"},
        {1, Leave::Back, false, nullptr, "SceneHome"},
        {2, Leave::Next, true, nullptr, "SceneRate"},
        {2, Leave::Home, true, nullptr, "SceneHome"},
        {2, Leave::Back, true, nullptr, "SceneHome"},
        {4, Leave::Next, true, "showAnalysis 5", "S005"},
        {4, Leave::Home, true, "showAnalysis 5", "SceneHome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " leave " +
                     std::to_string(static_cast<int>(c.leave)));
        SceneShop::isSceneMenu = true;
        GameHarness h;
        h.launchAtLevel(c.level);
        winRunningLevel(h);
        if (c.analytics) {
            EXPECT_EQ(countRequests(h, c.analytics), 1);
            // The prefix count catches an extra report with another number, which the count above
            // does not look for.
            EXPECT_EQ(countPrefix(h, "showAnalysis"), 1);
        } else {
            EXPECT_EQ(countPrefix(h, "showAnalysis"), 0);
        }
        waitBoxOpen(h);
        // The interstitial is tied to leaving, so none is requested when the box opens. Clearing
        // the audio here makes the one click counted below the click of the exit, for the back key
        // as well.
        EXPECT_EQ(countRequests(h, "showIntertitial"), 0);
        h.audio().clear();
        if (c.leave == Leave::Next) tap(h, kEndNext);
        if (c.leave == Leave::Home) tap(h, kEndHome);
        if (c.leave == Leave::Back) h.back();
        h.wait(0.7);
        EXPECT_EQ(countRequests(h, "showIntertitial"), c.interstitial ? 1 : 0);
        EXPECT_EQ(countAudio(h, "effect raw/button_click.mp3"), 1);
        EXPECT_EQ(h.sceneName(), c.next);
    }
}

TEST(EndTest, BoxShakesOneStepPerTickAndOpensOnStepSixteen) {
    GameHarness h;
    h.launchAtLevel(1);
    winRunningLevel(h);
    auto* end = h.layer<SceneEnd>();
    ASSERT_NE(end->spriteBox, nullptr);
    EXPECT_EQ(end->spriteBox->getImagePath(), "end/end_box0.png");
    EXPECT_FLOAT_EQ(end->spriteBox->getScale(), 1.7f);
    EXPECT_EQ(end->spriteBox->getPosition(), eng::Vec2(472, 800));

    std::vector<std::string> shown;
    std::vector<int> at;
    std::string last = end->spriteBox->getImagePath();
    // Single frames pin each picture change to its frame. The limit of 120 frames is 3 s, well
    // past the opening, so a box that stays shut fails the comparison below instead of hanging the
    // test.
    for (int f = 0; f < 120; ++f) {
        h.frames(1);
        const std::string now = end->spriteBox->getImagePath();
        if (now != last) {
            shown.push_back(now);
            at.push_back(f);
            last = now;
        }
        if (now == "end/end_box3.png") {
            // The buttons come with the opening, not before.
            EXPECT_NE(h.findSprite("end/end_btn_next.png"), nullptr);
            break;
        }
        EXPECT_EQ(h.findSprite("end/end_btn_next.png"), nullptr) << "frame " << f;
    }
    const std::vector<std::string> shake = {"end/end_box1.png", "end/end_box0.png",
                                            "end/end_box2.png", "end/end_box0.png"};
    std::vector<std::string> expected;
    // Sixteen shake pictures, steps 0 to 15, come before the open box at step 16.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), shake.begin(), shake.end());
    expected.push_back("end/end_box3.png");
    EXPECT_EQ(shown, expected);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 4) << "step " << i;
    // The loop starts right after the build: the box opens 1.7 s later.
    ASSERT_FALSE(at.empty());
    // Frames are counted from 0, hence the + 1. Seventeen changes, 4 frames apart, make 68 frames,
    // and 68 / 40 = 1.7 s; the tolerance of 0.05 s is two frames.
    EXPECT_NEAR((at.back() + 1) / 40.0, 1.7, 0.05);

    h.wait(1.0);
    // A second is ten ticks, so a loop still running would have carried the index well past 18.
    EXPECT_EQ(end->indexBoxAni, 18);
    EXPECT_EQ(end->spriteBox->getImagePath(), "end/end_box3.png");
    EXPECT_EQ(h.findAll("Menu").size(), 1u);  // opened once
}

TEST(EndTest, BonusIsPaidOncePerLevelWithTheLightShow) {
    ScopedDataDir dir;
    ASSERT_FALSE(dir.path().empty());
    {
        // Both runs use the same data directory, and the first harness is destroyed before the
        // second starts; that is how a later run of the game is played out.
        GameHarness h(dir.options());
        h.launchAtLevel(1);
        winRunningLevel(h);
        h.audio().clear();
        waitBoxOpen(h);
        EXPECT_EQ(ControlData::varJewel, 11);
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", 0), 11);
        // The bonus is keyed by the number after the level won, and true means still unpaid:
        // winning level 1 uses up key 2 and leaves key 1 alone. The 11 coins are the starting 1
        // plus 10.
        EXPECT_FALSE(ControlData::getBonusLevel(2));
        EXPECT_TRUE(ControlData::getBonusLevel(1));
        EXPECT_EQ(countAudio(h, "effect raw/opendoor_coins.mp3"), 1);
        EXPECT_EQ(countAudio(h, "effect raw/opendoor.mp3"), 0);
        eng::Label* plus = h.findLabel("+10");
        ASSERT_NE(plus, nullptr);
        EXPECT_EQ(plus->getPosition(), eng::Vec2(540, 1160));
        EXPECT_NE(h.findSprite("end/end_coinreward.png"), nullptr);
        EXPECT_NE(h.findSprite("end/end_spotslight.png"), nullptr);

        // The light turns clockwise by 90 degrees every half second, forever.
        eng::Sprite* light = h.findSprite("end/end_light.png");
        ASSERT_NE(light, nullptr);
        for (int round = 0; round < 3; ++round) {
            // Each round measures from its own start, so the angle reached since the box opened
            // does not matter; three rounds in a row show that the turn repeats.
            const float before = light->getRotation();
            h.frames(20);
            EXPECT_NEAR(light->getRotation() - before, 90.f, 1.f) << "round " << round;
        }
    }
    {
        // Completing level 1 again in a later run pays nothing.
        GameHarness h(dir.options());
        h.launchAtLevel(1);
        EXPECT_EQ(ControlData::varJewel, 11);
        winRunningLevel(h);
        h.audio().clear();
        waitBoxOpen(h);
        EXPECT_EQ(ControlData::varJewel, 11);
        EXPECT_EQ(countAudio(h, "effect raw/opendoor.mp3"), 1);
        EXPECT_EQ(countAudio(h, "effect raw/opendoor_coins.mp3"), 0);
        EXPECT_EQ(h.findLabel("+10"), nullptr);
        EXPECT_EQ(h.findSprite("end/end_light.png"), nullptr);
        EXPECT_NE(h.findSprite("end/end_btn_home.png"), nullptr);
    }
}

TEST(EndTest, BackKeyBeforeTheBoxOpensGoesHomeAndLeavesTheBonusUnpaid) {
    SceneShop::isSceneMenu = true;
    GameHarness h;
    h.launchAtLevel(3);
    winRunningLevel(h);
    h.wait(0.5);  // still shaking
    ASSERT_EQ(h.findSprite("end/end_btn_home.png"), nullptr);
    h.back();
    EXPECT_EQ(countRequests(h, "showIntertitial"), 1);  // varLevelPlay 4
    // The box would have opened about 1.2 s from here. Waiting 3 s gives a shake loop that
    // outlived its screen the time to pay, which the checks below would show.
    h.wait(3.0);
    EXPECT_EQ(h.sceneName(), "SceneHome");
    EXPECT_EQ(ControlData::varJewel, 1);
    EXPECT_TRUE(ControlData::getBonusLevel(4));
    EXPECT_FALSE(stored("vzt4"));
    EXPECT_EQ(countAudio(h, "effect raw/opendoor_coins.mp3"), 0);
}

TEST(EndTest, LastLevelKeysItsBonusByThirtyTwoAndNextReplaysIt) {
    GameHarness h;
    h.launchAtLevel(31);
    completeLevel(h);
    EXPECT_EQ(ControlData::varLevelPlay, 32);
    EXPECT_EQ(ControlData::varJewel, 11);
    EXPECT_FALSE(ControlData::getBonusLevel(32));
    // Key 31 belongs to level 30, which was not won here, so it stays unpaid. The next button then
    // leads back to level 31 and sets varLevelPlay from 32 to 31.
    EXPECT_TRUE(ControlData::getBonusLevel(31));
    tapAndSettle(h, kEndNext);
    EXPECT_EQ(h.sceneName(), "S031");
    EXPECT_EQ(ControlData::varLevelPlay, 31);
    EXPECT_EQ(ControlData::varLevel, 31);
}

TEST(EndTest, PictureIsDrawnFromTheUnseededGenerator) {
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L}) {
        SCOPED_TRACE(seed);
        GameHarness h;
        h.launchAtLevel(1);
        winRunningLevel(h);
        // Seeding after the win keeps earlier draws out of the result. The same seed set twice
        // gives the same first number, so the screen must draw the picture computed here, unless
        // it reseeds or draws something else first. An unrelated choice among three would match
        // all six seeds once in 729 times.
        srand48(seed);
        const std::string expected = "end/end_e" + std::to_string(lrand48() % 3) + ".png";
        srand48(seed);
        waitBoxOpen(h);
        int pictures = 0;
        for (const char* p : {"end/end_e0.png", "end/end_e1.png", "end/end_e2.png"})
            if (h.findSprite(p)) ++pictures;
        EXPECT_EQ(pictures, 1);
        eng::Sprite* picture = h.findSprite(expected);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPosition(), eng::Vec2(540, 1600));
    }
}

}  // namespace
