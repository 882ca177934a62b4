// Level 24: six two-colour pieces dragged onto a 4 x 4 board (they snap to
// the cells) and turned by taps until they match the pattern.
#include <array>

#include "levels/S024.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

struct Lay {
    int rotation;
    eng::Vec2 cell;  // lower left box cell
};
using Layout = std::array<Lay, 6>;

// Two solutions that differ only by the two type 0 pieces exchanged.
const Layout kSolution{
    {{2, {2, 2}}, {3, {0, 0}}, {1, {0, 2}}, {3, {2, 0}}, {2, {1, 2}}, {0, {1, 1}}}};
const Layout kExchanged{
    {{3, {0, 0}}, {2, {2, 2}}, {1, {0, 2}}, {3, {2, 0}}, {2, {1, 2}}, {0, {1, 1}}}};
// One whose last piece has its box column left of the board.
const Layout kLeftEdge{
    {{0, {1, 0}}, {2, {2, 2}}, {1, {0, 2}}, {3, {2, 0}}, {2, {1, 2}}, {3, {-1, 0}}}};

class Player {
public:
    explicit Player(GameHarness& h) : h(h) {}
    S024* lv() const { return h.layer<S024>(); }

    eng::Vec2 at(int piece) const { return lv()->arrBox[piece]->getPosition(); }
    int rotation(int piece) const { return lv()->arrImg[piece]->getTag(); }

    // A point on this piece's box and on no lower piece's, which would be
    // taken first.
    eng::Vec2 grabPoint(int piece) const {
        for (float dy : {0.f, 60.f, 120.f, -30.f}) {
            for (float dx : {0.f, 60.f, 120.f, -30.f}) {
                eng::Vec2 p = at(piece) + eng::Vec2(dx, dy);
                if (!lv()->arrBox[piece]->getBoundingBox().containsPoint(p)) continue;
                bool lower = false;
                for (int j = 0; j < piece; ++j)
                    lower = lower || lv()->arrBox[j]->getBoundingBox().containsPoint(p);
                if (!lower) return p;
            }
        }
        ADD_FAILURE() << "piece " << piece << " cannot be grabbed";
        return at(piece);
    }
    void turn(int piece, int times = 1) {
        for (int i = 0; i < times; ++i) tap(h, grabPoint(piece));
    }
    // Drops the piece with the finger at p; the path leaves the start
    // point, so it is always a drag.
    void dropAt(int piece, eng::Vec2 p) {
        eng::Vec2 from = grabPoint(piece);
        h.down(0, from.x, from.y);
        h.move(0, from.x + 40, from.y + 40);
        h.move(0, p.x, p.y);
        h.up(0, p.x, p.y);
    }
    void dropOn(int piece, eng::Vec2 cell) { dropAt(piece, S024::getPosGames(cell)); }
    void lay(int piece, const Lay& l) {
        turn(piece, (l.rotation - rotation(piece) + 4) % 4);
        dropOn(piece, l.cell);
        EXPECT_EQ(lv()->arrPosMa[piece], l.cell) << "piece " << piece;
        EXPECT_EQ(rotation(piece), l.rotation) << "piece " << piece;
    }

    GameHarness& h;
};

class Level24Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(24);
        level = h.layer<S024>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    // Piece 0 is left for last: it is tried first, so it can always be
    // taken again, while a box on the board may lie under lower boxes.
    void layAllButPiece0(const Layout& l) {
        for (int i = 1; i < 6; ++i) play.lay(i, l[i]);
        ASSERT_FALSE(won(h));
    }
    GameHarness h;
    S024* level = nullptr;
    Player play{h};
};

TEST(Level24, BothExchangesOfTheTwoType0PiecesWin) {
    for (const Layout* layout : {&kSolution, &kExchanged}) {
        GameHarness h;
        h.launchAtLevel(24);
        Player play(h);
        for (int i = 0; i < 6; ++i) {
            EXPECT_FALSE(won(h)) << "piece " << i;
            play.lay(i, (*layout)[i]);
        }
        EXPECT_TRUE(won(h));
        EXPECT_FALSE(play.lv()->isError);
    }
}

TEST_F(Level24Test, TheLastDropWinsAndTheWonLevelRefusesTouches) {
    layAllButPiece0(kSolution);
    play.lay(0, kSolution[0]);
    expectWonAndInert(h, "S024", [&] {
        eng::Vec2 p = play.at(0);
        h.tap(p.x, p.y);
        h.drag(p, p + eng::Vec2(160, 0), 3);
        EXPECT_EQ(play.rotation(0), kSolution[0].rotation);
        EXPECT_EQ(play.at(0), p);
    });
}

TEST_F(Level24Test, TouchesMovingTenUnitsOrLessAreTapsThatTurnAndJumpBack) {
    struct Case {
        eng::Vec2 move, end;
        bool turns;
        eng::Vec2 cell = {};  // where a drag snaps
    } cases[] = {
        {{10, 10}, {10, 10}, true},
        {{-10, 0}, {500, 700}, true},  // ends in another cell: still a tap
        // From cell (-1, -2): offsets -69 and -240 truncate toward zero.
        {{11, 0}, {11, 0}, false, {0, -1}},
        // From cell (0, -1): offset -91 gives row 0, not -1.
        {{0, -11}, {0, -11}, false, {0, 0}},
    };
    const int piece = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        eng::Vec2 cellBefore = level->arrPosMa[piece];
        int rotationBefore = play.rotation(piece);
        eng::Vec2 p = play.at(piece);
        eng::Vec2 end = c.turns && c.end.x > 100 ? c.end : p + c.end;
        h.down(0, p.x, p.y);
        h.move(0, p.x + c.move.x, p.y + c.move.y);
        h.up(0, end.x, end.y);
        if (c.turns) {
            EXPECT_EQ(play.rotation(piece), (rotationBefore + 1) % 4);
            EXPECT_FLOAT_EQ(level->arrImg[piece]->getRotation(), 90.f * play.rotation(piece));
            EXPECT_EQ(level->arrPosMa[piece], cellBefore);
            EXPECT_EQ(play.at(piece), S024::getPosGames(cellBefore));
        } else {
            EXPECT_EQ(play.rotation(piece), rotationBefore);
            EXPECT_EQ(level->arrPosMa[piece], c.cell);
            EXPECT_EQ(play.at(piece), S024::getPosGames(c.cell));
        }
    }
}

TEST_F(Level24Test, AFinalTurnNeverRunsTheTestButTheNextInRangeDropDoes) {
    layAllButPiece0(kSolution);
    play.lay(0, {1, kSolution[0].cell});  // one turn short
    EXPECT_FALSE(won(h));
    play.turn(0);  // now the pattern is right
    EXPECT_EQ(play.rotation(0), kSolution[0].rotation);
    EXPECT_FALSE(won(h));
    play.dropOn(0, kSolution[0].cell);  // a drop onto its own cell tests
    EXPECT_TRUE(won(h));
}

TEST_F(Level24Test, PiecesCoveringTheSameCellFailTheTest) {
    layAllButPiece0(kSolution);
    play.lay(0, {2, {1, 2}});  // onto piece 4
    EXPECT_TRUE(level->isError);
    EXPECT_FALSE(won(h));
    play.lay(0, kSolution[0]);
    EXPECT_FALSE(level->isError);
    EXPECT_TRUE(won(h));
}

TEST_F(Level24Test, ADropLeftOfTheBoardRunsNoTestAndTheNextInRangeDropWins) {
    for (int i = 0; i < 5; ++i) play.lay(i, kLeftEdge[i]);
    play.turn(5, 3);
    play.dropAt(5, eng::Vec2(40, 564));  // dx -180: column -1
    EXPECT_EQ(level->arrPosMa[5], eng::Vec2(-1, 0));
    EXPECT_FALSE(won(h));
    play.dropOn(0, kLeftEdge[0].cell);
    EXPECT_TRUE(won(h));
}

TEST_F(Level24Test, ACancelledTouchNeitherTurnsNorTestsAndTheNextTouchIsTaken) {
    layAllButPiece0(kSolution);
    play.turn(0, kSolution[0].rotation);
    // A moved piece snaps where it was last moved, without a win.
    eng::Vec2 from = play.grabPoint(0);
    eng::Vec2 onCell = S024::getPosGames(kSolution[0].cell);
    h.down(1, from.x, from.y);
    h.move(1, onCell.x, onCell.y);
    h.cancel(1, 900, 1700);
    EXPECT_EQ(level->varTouchId, -1);
    EXPECT_EQ(level->arrPosMa[0], kSolution[0].cell);
    EXPECT_EQ(play.at(0), onCell);
    EXPECT_FALSE(won(h));
    // A cancelled tap does not turn.
    h.down(2, onCell.x, onCell.y);
    h.cancel(2, onCell.x, onCell.y);
    EXPECT_EQ(play.rotation(0), kSolution[0].rotation);
    EXPECT_EQ(play.at(0), onCell);
    play.dropOn(0, kSolution[0].cell);
    EXPECT_TRUE(won(h));
}

}  // namespace
