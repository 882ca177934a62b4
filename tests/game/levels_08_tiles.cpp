// Level 8: the sliding tiles, tapped as a player would.
#include <array>

#include "levels/S008.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

eng::Vec2 cellCentre(int cell) {
    return eng::Vec2(291 + 166 * (cell % 4), 620 + 166 * (cell / 4));
}

// The player's own picture of the board: the cell of each tile.
struct Board {
    std::array<int, 16> cellOf{8, 0, 2, 1, 9, 4, 3, 7, 6, 14, 5, 11, 12, 13, 10, 15};
    int empty = 12;
    // The tile slides into the gap; its old cell becomes the gap.
    void slide(int tile) { std::swap(cellOf[tile], empty); }
};

// A shortest solution of the start board: the tiles to tap, in order.
constexpr int kSolution[] = {13, 9, 14, 8,  10, 5, 0, 4, 8, 10, 2,  3,  1, 0,
                             4,  8, 10, 11, 7,  6, 3, 2, 6, 7,  11, 10, 9, 13};

class Level08Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(8);
        level = h.layer<S008>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void tapTile(int tile) { tap(h, cellCentre(board.cellOf[tile])); }
    void slide(int tile) {
        tapTile(tile);
        board.slide(tile);
        h.wait(0.25);  // the slide takes 0.2 s
    }
    void expectBoardMatches() {
        for (int tile = 0; tile < 16; tile++) {
            SCOPED_TRACE(tile);
            int cell = board.cellOf[tile];
            EXPECT_EQ(level->arrItems[tile]->getTag(), 100 * tile + cell);
            EXPECT_EQ(level->arrItems[tile]->getPosition(), cellCentre(cell));
            EXPECT_EQ(level->arrCellFull[cell], tile != S008::kEmptyTile);
        }
    }
    GameHarness h;
    S008* level = nullptr;
    Board board;
};

TEST_F(Level08Test, TheStartBoardIsAsDealt) {
    expectBoardMatches();
    EXPECT_FALSE(level->arrItems[12]->isVisible());
    EXPECT_FALSE(level->arrItems[12]->isEnabled());
}

TEST_F(Level08Test, The28SlidesSolveItAndTheWinWaitsMoreThanASecond) {
    static_assert(std::size(kSolution) == 28);
    for (int tile : kSolution) slide(tile);
    expectBoardMatches();
    EXPECT_EQ(countAudio(h, kNumber), 28);

    // The board has been solved for 0.25 s; the check comes about 1 s after
    // the last slide (on the first tick past it).
    h.wait(0.6);
    EXPECT_FALSE(level->isDone);
    EXPECT_FALSE(level->isBusy);
    EXPECT_TRUE(level->isStatusWin);
    h.wait(0.45);
    ASSERT_TRUE(level->isBusy);

    // Won: taps on tiles neither sound nor move anything.
    int clicks = countAudio(h, kNumber);
    tapTile(11);
    tapTile(14);
    h.wait(0.25);
    expectBoardMatches();
    EXPECT_EQ(countAudio(h, kNumber), clicks);
    expectWonThenEnd(h, "S008");
}

// The solved board stays in view for more than a full second after the
// last slide, whatever the slide's place between two update ticks; the
// check comes with the tick after that second.
TEST(Level08WinDelayTest, TheCheckComesOnlyAfterMoreThanOneSecond) {
    for (int phase = 0; phase < 4; phase++) {
        SCOPED_TRACE(phase);
        GameHarness g;
        g.launchAtLevel(8);
        auto* level = g.layer<S008>();
        Board board;
        for (int k = 0; k < 28; k++) {
            if (k == 27) g.frames(phase);
            tap(g, cellCentre(board.cellOf[kSolution[k]]));  // the slide, then one frame
            board.slide(kSolution[k]);
            if (k < 27) g.wait(0.25);
        }
        g.frames(39);  // one second since the last slide
        EXPECT_FALSE(level->isBusy);
        g.frames(5);  // the tick after it
        EXPECT_TRUE(level->isBusy);
    }
}

TEST_F(Level08Test, ATileWithoutAFreeNeighbourClicksAndStays) {
    for (int tile : {1, 3, 2, 6, 15}) tapTile(tile);
    h.wait(0.25);
    expectBoardMatches();
    EXPECT_EQ(countAudio(h, kNumber), 5);
    EXPECT_FALSE(level->isStatusWin);
}

TEST_F(Level08Test, ATileSentBackWhileSlidingGoesBack) {
    eng::Vec2 home = cellCentre(13);
    tapTile(13);  // into the gap on cell 12
    h.frames(2);
    eng::Vec2 midway = level->arrItems[13]->getPosition();
    ASSERT_LT(midway.x, home.x);
    ASSERT_GT(midway.x, cellCentre(12).x);
    EXPECT_EQ(level->arrItems[13]->getTag(), 1312);
    tap(h, midway);
    h.wait(0.25);
    expectBoardMatches();
}

TEST_F(Level08Test, AMisplacedBoardDoesNotWin) {
    slide(13);
    slide(9);
    h.wait(1.3);
    EXPECT_FALSE(level->isStatusWin);
    EXPECT_FALSE(level->isDone);
    EXPECT_FALSE(level->isBusy);
    EXPECT_EQ(countAudio(h, kPass), 0);
}

}  // namespace
