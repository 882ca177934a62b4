// The rate dialog, reached by completing level 2 as a player would.
#include "screens/SceneRate.h"
#include "screens_steps.h"

using namespace screens;

namespace {

// Reaches the rate dialog by winning level 2 and pressing next, then checks what each answer leads
// to. One to three stars turn the question into a thank-you and record nothing; four or five open
// the store page, set the rated flag and go on to level 3. Playing on through level 5 shows
// whether the dialog comes back. The opening step ends by clearing the audio log, so later checks
// for silence cover the dialog alone.
void openAfterLevel2(GameHarness& h) {
    SceneShop::isSceneMenu = true;
    h.launchAtLevel(2);
    completeLevel(h);
    tapAndSettle(h, kEndNext);
    ASSERT_EQ(h.sceneName(), "SceneRate");
    h.audio().clear();
}

// From level 3, plays on to the next button of level 5's complete screen,
// where the dialog is due again unless the player has rated.
std::string nextAfterLevel5(GameHarness& h) {
    // Level 3 must already be running. The name check at the top of each round also catches a
    // dialog shown too early, for instance after level 3, where S004 is expected.
    for (int level = 3; level <= 5; ++level) {
        EXPECT_EQ(h.sceneName(), "S00" + std::to_string(level));
        completeLevel(h);
        tapAndSettle(h, kEndNext);
    }
    // Left to the caller to judge: SceneRate when the dialog is due, S006 when the player has
    // rated.
    return h.sceneName();
}

// Reads the normal image of each button, so the dialog's close button is not counted.
int countStarButtons(GameHarness& h) {
    int n = 0;
    for (eng::Node* node : h.findAll("MenuItem"))
        if (static_cast<eng::MenuItem*>(node)->getNormalImage()->getImagePath() ==
            "rate/rate_star0.png")
            ++n;
    return n;
}

// Sprites showing the image; a button would add its two looks.
int countStars(GameHarness& h, const std::string& image) {
    int n = 0;
    for (eng::Node* node : h.findAll("Sprite"))
        if (static_cast<eng::Sprite*>(node)->getImagePath() == image) ++n;
    return n;
}

TEST(RateTest, AsksAndIgnoresTheBackKeyAndOutsideTaps) {
    GameHarness h;
    openAfterLevel2(h);
    EXPECT_NE(h.findLabel("Are you having fun?"), nullptr);
    EXPECT_NE(h.findLabel("Tap the star to rate us."), nullptr);
    EXPECT_EQ(countStarButtons(h), 5);
    h.back();
    h.tap(540, 300);
    h.wait(0.7);
    ASSERT_EQ(h.sceneName(), "SceneRate");
    EXPECT_EQ(h.layer<SceneRate>()->numStar, -1);
    EXPECT_TRUE(h.audio().requests().empty());
}

TEST(RateTest, LowRatingThanksWithFilledStarsAndLeavesOnAnyTap) {
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        GameHarness h;
        openAfterLevel2(h);
        tap(h, rateStar(stars - 1));
        ASSERT_NE(h.layer<SceneRate>(), nullptr);
        EXPECT_EQ(h.layer<SceneRate>()->numStar, stars);
        EXPECT_NE(h.findLabel("Thank You !"), nullptr);
        EXPECT_NE(h.findLabel("For Your Review."), nullptr);
        EXPECT_EQ(h.findLabel("Are you having fun?"), nullptr);
        EXPECT_EQ(countStars(h, "rate/rate_star1.png"), stars);
        EXPECT_EQ(countStars(h, "rate/rate_star0.png"), 5 - stars);
        EXPECT_EQ(countStarButtons(h), 0);

        // The stars are pictures now: a tap on the fifth one is a tap
        // outside every button, and moves on without rating.
        tap(h, rateStar(4));
        EXPECT_EQ(h.layer<SceneRate>(), nullptr);
        h.wait(0.7);
        EXPECT_EQ(h.sceneName(), "S003");
        EXPECT_EQ(ControlData::varLevelPlay, 3);
        EXPECT_FALSE(ControlData::getIsRate());
        EXPECT_FALSE(stored("vzo"));
        EXPECT_EQ(countRequests(h, "openRate"), 0);
        EXPECT_TRUE(h.audio().requests().empty());
    }
}

TEST(RateTest, CloseButtonOnTheThankYouLeaves) {
    GameHarness h;
    openAfterLevel2(h);
    tap(h, rateStar(2));
    tapAndSettle(h, kRateClose);
    EXPECT_EQ(h.sceneName(), "S003");
    EXPECT_FALSE(ControlData::getIsRate());
}

TEST(RateTest, CloseButtonOnTheQuestionLeavesAndRecordsNothing) {
    GameHarness h;
    openAfterLevel2(h);
    tapAndSettle(h, kRateClose);
    EXPECT_EQ(h.sceneName(), "S003");
    EXPECT_EQ(ControlData::varLevelPlay, 3);
    EXPECT_FALSE(ControlData::getIsRate());
    EXPECT_EQ(countRequests(h, "openRate"), 0);
}

TEST(RateTest, ThreeStarsAskAgainThreeLevelsLater) {
    GameHarness h;
    openAfterLevel2(h);
    tap(h, rateStar(2));
    // The question ignores a tap at this very point, but the thank-you leaves on it.
    tapAndSettle(h, eng::Vec2(540, 300));
    EXPECT_EQ(nextAfterLevel5(h), "SceneRate");
}

TEST(RateTest, HighRatingOpensTheStorePageRecordsItAndNeverAsksAgain) {
    // Indexes 3 and 4 are the fourth and fifth stars, hence k + 1 in the trace.
    for (int k : {3, 4}) {
        SCOPED_TRACE(k + 1);
        GameHarness h;
        openAfterLevel2(h);
        tap(h, rateStar(k));
        // Checked before any wait: the request and the record are made by the tap itself.
        EXPECT_EQ(countRequests(h, "openRate"), 1);
        EXPECT_TRUE(ControlData::getIsRate());
        EXPECT_TRUE(stored("vzo"));
        EXPECT_TRUE(h.audio().requests().empty());
        h.wait(0.7);
        EXPECT_EQ(h.sceneName(), "S003");
        EXPECT_EQ(nextAfterLevel5(h), "S006");
        // Still 1 after three more levels, so the store page was not opened again.
        EXPECT_EQ(countRequests(h, "openRate"), 1);
    }
}

}  // namespace
