// Level 21: seven pieces dragged onto their own targets on the square.
#include <cmath>

#include "levels/S021.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

// Drags pieces to exact positions and checks when a release wins. Pieces are grabbed by a square
// around their centre, and where squares overlap the lowest index is taken, so the tests cannot
// simply press on a centre. place() therefore asks grabPoint() for a point that only the wanted
// piece answers to, drags from there and checks that the piece's centre ends at the drop point.
// Positions are read back from the sprites, so earlier moves are taken into account.
const eng::Vec2 kStart[7] = {{110, 314},  {305, 297},  {488, 344}, {668, 239},
                             {299, 1562}, {653, 1544}, {878, 1526}};
const eng::Vec2 kTarget[7] = {{332, 1068}, {368, 1032}, {700, 852}, {696, 984},
                              {700, 612},  {452, 696},  {360, 692}};

class Level21Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(21);
        level = h.layer<S021>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    eng::Vec2 at(int piece) const { return level->arrSprite[piece]->getPosition(); }
    static bool inGrab(eng::Vec2 centre, eng::Vec2 p) {
        return std::abs(p.x - centre.x) <= 160 && std::abs(p.y - centre.y) <= 160;
    }
    // A point that grabs this piece: in its square, in no lower piece's.
    eng::Vec2 grabPoint(int piece) const {
        // The offsets of 150 stay inside the reach of 160. With piece 6 at (391, 692) and piece 5
        // at (452, 696), the centre lies in piece 5's square, but (241, 692) is 211 units from
        // piece 5 and is used.
        for (float dy : {0.f, -150.f, 150.f}) {
            for (float dx : {0.f, -150.f, 150.f}) {
                eng::Vec2 p = at(piece) + eng::Vec2(dx, dy);
                bool lower = false;
                for (int j = 0; j < piece; ++j) lower = lower || inGrab(at(j), p);
                if (!lower) return p;
            }
        }
        ADD_FAILURE() << "piece " << piece << " cannot be grabbed";
        return at(piece);
    }
    void place(int piece, eng::Vec2 to) {
        drag(h, grabPoint(piece), to);
        ASSERT_EQ(at(piece), to) << "piece " << piece;
    }

    GameHarness h;
    S021* level = nullptr;
};

TEST_F(Level21Test, EveryPieceOnItsTargetWinsOnTheLastReleaseAndTheWonLevelRefusesDrags) {
    for (int i = 6; i >= 0; --i) {  // any order will do
        EXPECT_FALSE(won(h));
        place(i, kTarget[i]);
    }
    EXPECT_EQ(clicks(h), 7);
    expectWonAndInert(h, "S021", [&] {
        h.drag(kTarget[4], eng::Vec2(100, 300), 3);
        EXPECT_EQ(at(4), kTarget[4]);
        EXPECT_EQ(level->varTouchId, -1);
    });
}

TEST_F(Level21Test, APieceCountsWithin30UnitsOfItsTargetOnBothAxesAnd31IsOut) {
    for (int i = 0; i < 6; ++i) place(i, kTarget[i]);
    const eng::Vec2 out[] = {{31, 0}, {-31, 0}, {0, 31}, {0, -31}, {31, 31}};
    for (eng::Vec2 d : out) {
        place(6, kTarget[6] + d);
        EXPECT_FALSE(won(h)) << d.x << ", " << d.y;
    }
    // This is about 42 units away in a straight line and still wins, because each axis is tested
    // separately against 30.
    place(6, kTarget[6] + eng::Vec2(30, -30));
    EXPECT_TRUE(won(h));
}

TEST_F(Level21Test, PiecesZeroAndOneOnEachOthersTargetsDoNotWin) {
    for (int i = 2; i < 7; ++i) place(i, kTarget[i]);
    // The two targets lie 36 units apart on both axes, just beyond the tolerance of 30, so neither
    // piece counts on the other's target.
    place(0, kTarget[1]);
    place(1, kTarget[0]);
    EXPECT_FALSE(won(h));
    place(0, kTarget[0] + eng::Vec2(0, 300));  // out of the way
    place(1, kTarget[1]);
    place(0, kTarget[0]);
    EXPECT_TRUE(won(h));
}

TEST_F(Level21Test, ASecondFingerIsRefusedWhileAPieceIsDragged) {
    h.down(1, kStart[0].x, kStart[0].y);
    h.down(2, kStart[3].x, kStart[3].y);
    EXPECT_EQ(level->varTouchId, 1);
    EXPECT_EQ(level->varSelect, 0);
    h.move(2, 540, 900);
    h.up(2, 540, 900);
    EXPECT_EQ(at(3), kStart[3]);
    EXPECT_EQ(level->varTouchId, 1);
    EXPECT_EQ(clicks(h), 1);
    // Where grab squares overlap, the lower piece is taken.
    h.up(1, kStart[1].x - 100, kStart[1].y);
    // The touch is 40 units from piece 1's centre and farther from piece 0's, so the index
    // decides, not the distance.
    h.down(3, kStart[1].x - 40, kStart[1].y);
    EXPECT_EQ(level->varSelect, 0);
}

TEST_F(Level21Test, ACancelledDragLeavesThePieceWhereItWasLastMovedWithoutAWin) {
    for (int i = 0; i < 6; ++i) place(i, kTarget[i]);
    h.down(1, kStart[6].x, kStart[6].y);
    h.move(1, kTarget[6].x, kTarget[6].y);
    // All seven pieces are now on their targets, but only a release tests for the win. The cancel
    // position is ignored.
    h.cancel(1, 900, 300);
    EXPECT_EQ(at(6), kTarget[6]);
    EXPECT_EQ(level->varTouchId, -1);
    EXPECT_FALSE(won(h));
    // The next touch is taken, and its release tests.
    eng::Vec2 grab = grabPoint(6);
    h.down(2, grab.x, grab.y);
    EXPECT_EQ(level->varTouchId, 2);
    h.up(2, kTarget[6].x, kTarget[6].y);
    EXPECT_TRUE(won(h));
}

}  // namespace
