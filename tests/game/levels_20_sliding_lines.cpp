// Level 20: pieces slide along the lines of a figure into the empty point.
#include "levels/S020.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

// Plays the sliding puzzle by tapping points and follows two views of it: arrIndex, which gives
// the piece on each point, and the positions of the sprites, which lag behind while a piece
// slides. Entry 8 stands for the gap, so varEmpty is the point where arrIndex holds 8. A tap on a
// point joined by a line to the gap moves its piece there, and the tapped point becomes the new
// gap.
const eng::Vec2 kPoints[9] = {{232, 1048}, {532, 1140}, {830, 1048}, {404, 856}, {668, 862},
                              {180, 652},  {432, 580},  {648, 580},  {896, 660}};

class Level20Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(20);
        level = h.layer<S020>();
        ASSERT_NE(level, nullptr);
        h.wait(0.3);  // the start slides
        h.audio().clear();
    }
    void tapPoint(int p) { tap(h, kPoints[p]); }
    std::vector<int> pieces() const { return {level->arrIndex, level->arrIndex + 9}; }

    GameHarness h;
    S020* level = nullptr;
};

const std::vector<int> kStart{4, 5, 6, 7, 0, 1, 2, 3, 8};

TEST_F(Level20Test, TheStartIsShuffledOnScreenAndSolvedInTwentyTwoSlides) {
    EXPECT_EQ(pieces(), kStart);
    for (int p = 0; p < 9; ++p) {
        // arrSprite is indexed by piece and kPoints by point, so arrIndex has to translate between
        // them.
        EXPECT_EQ(level->arrSprite[level->arrIndex[p]]->getPosition(), kPoints[p]) << p;
    }
    const int slides[] = {2, 4, 3, 0, 1, 2, 4, 3, 6, 5, 0, 1, 3, 6, 7, 8, 2, 1, 3, 6, 7, 8};
    for (int p : slides) {
        EXPECT_FALSE(won(h));
        int empty = level->varEmpty;
        tapPoint(p);
        ASSERT_EQ(level->varEmpty, p) << "no slide from " << p << " into " << empty;
    }
    EXPECT_EQ(pieces(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    expectWonAndInert(h, "S020", [&] {
        // Points 2 and 7 both have a line to point 8, so before the win either tap would slide a
        // piece.
        tapPoint(2);
        tapPoint(7);
        EXPECT_EQ(level->varEmpty, 8);
    });
}

TEST_F(Level20Test, AtTheStartOnlyThePiecesOnPoints2And7MoveAndEveryTapClicks) {
    for (int p : {0, 1, 3, 4, 5, 6, 8}) {
        tapPoint(p);
        EXPECT_EQ(pieces(), kStart) << "point " << p;
        EXPECT_EQ(level->varEmpty, 8);
    }
    // Taps that move nothing click too, even the one on the empty point 8.
    EXPECT_EQ(clicks(h), 7);
    // Line 2-8 works both ways, and so does 7-8.
    tapPoint(2);
    EXPECT_EQ(level->varEmpty, 2);
    EXPECT_EQ(level->arrIndex[8], 6);
    tapPoint(8);
    EXPECT_EQ(pieces(), kStart);
    tapPoint(7);
    EXPECT_EQ(level->varEmpty, 7);
    EXPECT_EQ(level->arrIndex[8], 3);
    EXPECT_EQ(clicks(h), 10);
}

TEST_F(Level20Test, ATapDuringASlideTakesEffectAtOnceAndRestartsTheSlideFromWhereItIs) {
    eng::Sprite* piece = level->arrSprite[6];  // on point 2
    tapPoint(2);
    h.frames(2);
    ASSERT_NE(piece->getPosition(), kPoints[2]);
    ASSERT_NE(piece->getPosition(), kPoints[8]);
    // Back before it arrives: the slide turns round where the piece stands.
    h.down(0, kPoints[8].x, kPoints[8].y);
    // Taken between press and release, so that the comparison below starts from where the piece
    // stood just before the tap took effect.
    eng::Vec2 before = piece->getPosition();
    h.up(0, kPoints[8].x, kPoints[8].y);
    EXPECT_EQ(pieces(), kStart);
    EXPECT_EQ(level->varEmpty, 8);
    // The new slide replaces the old one; two running at once would pull the sprite to different
    // points.
    EXPECT_EQ(piece->getNumberOfRunningActions(), 1u);
    EXPECT_LE(piece->getPosition().distance(kPoints[2]), before.distance(kPoints[2]));
    // The board has already changed back, but the sprite must still be on its way and not have
    // jumped to point 2.
    EXPECT_GT(piece->getPosition().distance(kPoints[2]), 10);
    h.wait(0.25);
    EXPECT_EQ(piece->getPosition(), kPoints[2]);
}

}  // namespace
