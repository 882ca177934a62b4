// Level 10: the one-stroke figure, drawn by tapping dots.
#include <algorithm>
#include <vector>

#include "levels/S010.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

// Taps dots of the figure through the harness, then reads the level's own fields to see how it
// took each stroke: numDraw for the lines drawn, varLastPoint for the current dot and arrLineDraw
// for the line sprites. A stroke is a list of indexes into kDots, so reordering that table would
// change the figure each test draws. State carries over between taps inside a test, while the
// fixture launches a new level for each test.
const eng::Vec2 kDots[7] = {{340, 1200}, {140, 900}, {340, 600}, {540, 900},
                            {740, 1200}, {940, 900}, {740, 600}};

class Level10Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(10);
        level = h.layer<S010>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void stroke(const std::vector<int>& dots) {
        for (int d : dots) tap(h, kDots[d]);
    }
    int shownSegments() const {
        int n = 0;
        for (eng::Sprite* s : level->arrLineDraw) n += s->isVisible();
        return n;
    }
    void expectIdle() {
        EXPECT_EQ(level->varLastPoint, -1);
        EXPECT_EQ(level->numDraw, 0);
        EXPECT_FALSE(level->spriteSelect->isVisible());
        EXPECT_EQ(shownSegments(), 0);
    }
    // Draws all ten lines along `dots`; the tenth wins at once.
    void winBy(const std::vector<int>& dots) {
        stroke(std::vector<int>(dots.begin(), dots.end() - 1));
        EXPECT_EQ(level->numDraw, 9);
        EXPECT_FALSE(level->isBusy);
        tap(h, kDots[dots.back()]);
        EXPECT_EQ(level->numDraw, 10);
        EXPECT_EQ(shownSegments(), 10);
        EXPECT_EQ(level->spriteSelect->getPosition(), kDots[dots.back()]);
        EXPECT_EQ(countAudio(h, kNumber), 11);

        // Dot 3 has no line to 4 or 6, where the two winning strokes end, so before the win this
        // tap would click and erase the stroke.
        tap(h, kDots[3]);  // won: no sound, no reset
        EXPECT_EQ(level->numDraw, 10);
        EXPECT_EQ(countAudio(h, kNumber), 11);
        expectWonThenEnd(h, "S010");
    }
    GameHarness h;
    S010* level = nullptr;
};

// Eleven dots make the ten lines. Three lines meet at dot 4 and three at dot 6, an even number at
// the others, so a stroke over every line must start at one of these two and end at the other.
const std::vector<int> kFourToSix = {4, 5, 6, 4, 0, 1, 2, 3, 0, 2, 6};

TEST_F(Level10Test, AStrokeFrom4To6Wins) {
    winBy(kFourToSix);
}

TEST_F(Level10Test, AStrokeFrom6To4Wins) {
    winBy(std::vector<int>(kFourToSix.rbegin(), kFourToSix.rend()));
}

TEST_F(Level10Test, AStrokeFromAnotherDotGetsStuck) {
    stroke({0, 1, 2, 3, 0, 4, 5, 6, 4});  // at 4 every line is drawn
    EXPECT_EQ(level->numDraw, 8);
    tap(h, kDots[6]);
    expectIdle();
    EXPECT_FALSE(level->isBusy);
}

TEST_F(Level10Test, IllegalTapsEraseTheStroke) {
    struct Case {
        const char* what;
        std::vector<int> dots;
    } cases[] = {
        {"the same dot again", {4, 5, 5}},
        {"a drawn line back", {4, 5, 4}},
        {"a drawn line forwards again", {4, 5, 6, 4, 5}},
        {"dots with no line between them", {4, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.audio().clear();
        stroke(c.dots);
        expectIdle();
        EXPECT_EQ(countAudio(h, kNumber), static_cast<int>(c.dots.size()));
        // The next tap starts a new stroke there.
        tap(h, kDots[2]);
        EXPECT_EQ(level->varLastPoint, 2);
        EXPECT_TRUE(level->spriteSelect->isVisible());
        EXPECT_EQ(level->spriteSelect->getPosition(), kDots[2]);
        tap(h, kDots[2]);
        expectIdle();
    }
}

TEST_F(Level10Test, ADrawnSegmentSpansItsTwoDots) {
    stroke({0, 1});
    eng::Sprite* seg = level->arrLineDraw[0];
    EXPECT_TRUE(seg->isVisible());
    EXPECT_EQ(seg->getPosition(), eng::Vec2(240, 1050));
    // The angle runs clockwise from straight up: from dot 0 to dot 1 is (-200, -300), which gives
    // -146.31. The length 360.56 over a scale of 1.8028 means 200 units at scale 1.
    EXPECT_NEAR(seg->getRotation(), -146.31f, 0.01f);
    EXPECT_NEAR(seg->getScaleY(), 1.8028f, 0.0001f);
    EXPECT_EQ(level->spriteSelect->getPosition(), kDots[1]);

    // Reused after a reset, the first sprite takes the new segment's place.
    tap(h, kDots[1]);
    stroke({4, 6});
    EXPECT_EQ(seg->getPosition(), eng::Vec2(740, 900));
    EXPECT_NEAR(seg->getRotation(), 180.f, 0.01f);
    EXPECT_NEAR(seg->getScaleY(), 3.f, 0.0001f);
}

}  // namespace
