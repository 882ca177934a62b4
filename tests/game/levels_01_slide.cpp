// Level 1: the slide-to-unlock knob, dragged as a player would.
#include "frame/LayerHeader.h"
#include "levels/S001.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

constexpr float kBarY = 800;
constexpr float kKnobX = 260;

class Level01Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(1);
        level = h.layer<S001>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    float knobX() const { return level->spriteBlock->getPositionX(); }
    bool won() const { return level->isBusy; }
    GameHarness h;
    S001* level = nullptr;
};

TEST_F(Level01Test, ReleaseAt820WinsButAMoveTo820DoesNot) {
    h.down(1, kKnobX, kBarY);
    EXPECT_EQ(level->varTouchId, 1);
    EXPECT_EQ(countAudio(h, kNumber), 1);
    h.move(1, 500, kBarY);
    h.move(1, 820, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 820);
    EXPECT_FALSE(won());
    h.up(1, 820, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 820);
    EXPECT_EQ(level->varTouchId, -1);
    expectWonThenEnd(h, "S001");
}

TEST_F(Level01Test, AMoveBeyond820WinsAtOnceWithTheKnobAt820) {
    h.down(1, kKnobX, kBarY);
    h.move(1, 600, kBarY);
    h.move(1, 900, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 820);
    EXPECT_EQ(level->varTouchId, -1);
    EXPECT_TRUE(won());
    // The drag is over: its release and any new touch change nothing.
    h.move(1, 300, kBarY);
    h.up(1, 300, kBarY);
    h.down(2, 820, kBarY);
    h.move(2, 400, kBarY);
    h.up(2, 400, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 820);
    EXPECT_EQ(countAudio(h, kNumber), 1);
    expectWonThenEnd(h, "S001");
}

TEST_F(Level01Test, AMoveOffTheBarLeavesTheKnobAndAReleaseOffItNeitherMovesNorWins) {
    h.down(1, kKnobX, kBarY);
    h.move(1, 500, kBarY);
    h.move(1, 700, 1300);  // above the bar
    EXPECT_FLOAT_EQ(knobX(), 500);
    h.move(1, 830, 400);  // below it, beyond the winning x
    EXPECT_FLOAT_EQ(knobX(), 500);
    h.up(1, 900, 400);
    EXPECT_FLOAT_EQ(knobX(), 500);
    EXPECT_FALSE(won());
    EXPECT_EQ(level->varTouchId, -1);
    // The knob does not slide back; the next drag starts where it was left.
    h.down(2, 500, kBarY);
    EXPECT_EQ(level->varTouchId, 2);
}

TEST_F(Level01Test, ReleasesShortOfTheEndAreClampedAndStay) {
    struct Case {
        float releaseX;
        float knobX;
    } cases[] = {{250, 250}, {100, 240}, {600, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        h.down(1, knobX(), kBarY);
        ASSERT_EQ(level->varTouchId, 1);
        h.move(1, c.releaseX, kBarY);
        EXPECT_FLOAT_EQ(knobX(), std::max(c.releaseX, 260.f));  // a drag stops at 260
        h.up(1, c.releaseX, kBarY);
        EXPECT_FLOAT_EQ(knobX(), c.knobX);
        EXPECT_FALSE(won());
    }
}

// The far end is reached only by a release: the move beyond 820 runs off
// the bar, the release comes back onto it past 840.
TEST_F(Level01Test, AReleaseBeyond840IsClampedTo840AndWins) {
    h.down(1, kKnobX, kBarY);
    h.move(1, 700, kBarY);
    h.move(1, 950, 400);
    EXPECT_FLOAT_EQ(knobX(), 700);
    EXPECT_FALSE(won());
    h.up(1, 950, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 840);
    expectWonThenEnd(h, "S001");
}

TEST_F(Level01Test, ATouchBeginningOffTheKnobIsNotClaimed) {
    h.down(1, 600, kBarY);
    EXPECT_EQ(level->varTouchId, -1);
    h.move(1, kKnobX, kBarY);  // slides onto the knob
    h.move(1, 900, kBarY);
    h.up(1, 900, kBarY);
    EXPECT_FLOAT_EQ(knobX(), kKnobX);
    EXPECT_FALSE(won());
    EXPECT_EQ(countAudio(h, kNumber), 0);
}

TEST_F(Level01Test, ASecondFingerIsIgnoredWhileDragging) {
    h.down(1, kKnobX, kBarY);
    h.move(1, 400, kBarY);
    h.down(2, 400, kBarY);
    h.move(2, 900, kBarY);
    h.up(2, 900, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 400);
    EXPECT_EQ(level->varTouchId, 1);
    EXPECT_FALSE(won());
    h.up(1, 450, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 450);
}

// A touch on the knob while a header dialog is open only closes the
// dialog; the knob stays. The next touch drags it.
TEST_F(Level01Test, ATouchOnTheKnobUnderAnOpenDialogOnlyClosesItAndTheNextDragsIt) {
    h.tap(980, 1820);  // the header's hint button
    ASSERT_NE(level->header->layerDialog, nullptr);
    h.down(1, kKnobX, kBarY);
    EXPECT_EQ(level->header->layerDialog, nullptr);
    EXPECT_FALSE(level->header->isDialogOpen);
    EXPECT_EQ(level->varTouchId, -1);
    h.move(1, 600, kBarY);
    h.up(1, 600, kBarY);
    EXPECT_FLOAT_EQ(knobX(), kKnobX);

    h.down(2, kKnobX, kBarY);
    EXPECT_EQ(level->varTouchId, 2);
    h.move(2, 600, kBarY);
    h.up(2, 600, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 600);
}

TEST_F(Level01Test, ACancelledDragLetsGoWithoutAWinAndTheKnobCanBeGrabbedAgain) {
    h.down(1, kKnobX, kBarY);
    h.move(1, 500, kBarY);
    h.cancel(1, 830, kBarY);
    EXPECT_EQ(level->varTouchId, -1);
    EXPECT_FLOAT_EQ(knobX(), 500);
    EXPECT_FALSE(won());

    h.down(2, 500, kBarY);
    EXPECT_EQ(level->varTouchId, 2);
    h.move(2, 700, kBarY);
    h.up(2, 830, kBarY);
    EXPECT_FLOAT_EQ(knobX(), 830);
    expectWonThenEnd(h, "S001");
}

}  // namespace
