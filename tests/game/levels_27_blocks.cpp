// Level 27: sliding blocks, dragged one cell at a time, until the 2 x 2
// block reaches the middle of the bottom row.
#include <array>

#include "levels/S027.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

// Centre of board cell (c, r) on the canvas.
eng::Vec2 centre(eng::Vec2 cell) {
    // Cells are 200 wide and 124 high, counted from the bottom left with y growing upwards: (0, 0)
    // lies at (240, 620) and the top row, 4, at y 1116.
    return eng::Vec2(240 + 200 * cell.x, 620 + 124 * cell.y);
}

// Finger offsets that make one step: more than 50 units sideways or 31 up
// or down.
eng::Vec2 stepOffset(eng::Vec2 dir) {
    return eng::Vec2(60 * dir.x, 40 * dir.y);
}

class Level27Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(27);
        level = h.layer<S027>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    eng::Vec2 cellOf(int block) const { return level->arrPosMa[block]; }
    // One drag on block's lower left cell by `offset`.
    void push(int block, eng::Vec2 offset) {
        // The start is read from the block's present cell, so pushes can follow one another. The
        // single move event keeps a push to one step at most.
        eng::Vec2 p = centre(cellOf(block));
        h.down(0, p.x, p.y);
        h.move(0, p.x + offset.x, p.y + offset.y);
        h.up(0, p.x + offset.x, p.y + offset.y);
    }

    GameHarness h;
    S027* level = nullptr;
};

// Each step starts from the position the earlier ones left, so a refused step ends the test at
// once. Block 11 moves in five of them: from (1, 3) to (0, 3), (0, 2), (0, 1), (1, 1) and at last
// (1, 0), where it covers the two middle columns.
TEST_F(Level27Test, FiftyFiveStepsBringTheBigBlockToTheExitAndTheWonLevelRefusesTouches) {
    struct Step {
        int block, dx, dy;
    } const steps[] = {
        {0, 1, 0},  {0, 1, 0},   {1, 0, -1}, {1, 1, 0},  {2, 0, -1},  {2, 0, -1}, {9, 0, -1},
        {9, 0, -1}, {11, -1, 0}, {4, 0, 1},  {3, 1, 0},  {4, 0, 1},   {3, 0, 1},  {5, -1, 0},
        {6, 0, 1},  {8, 1, 0},   {9, 1, 0},  {2, 0, 1},  {1, -1, 0},  {9, 0, -1}, {11, 0, -1},
        {4, -1, 0}, {3, 0, 1},   {4, -1, 0}, {3, -1, 0}, {10, -1, 0}, {6, 0, 1},  {5, 1, 0},
        {6, 0, 1},  {5, 0, 1},   {8, 0, 1},  {0, 0, 1},  {0, 1, 0},   {9, 1, 0},  {1, 1, 0},
        {2, 0, -1}, {11, 0, -1}, {3, 0, -1}, {3, -1, 0}, {10, -1, 0}, {5, -1, 0}, {5, 0, 1},
        {8, 0, 1},  {9, 0, 1},   {7, -1, 0}, {0, 0, -1}, {9, 1, 0},   {11, 1, 0}, {2, 0, 1},
        {1, -1, 0}, {2, 0, 1},   {1, 0, 1},  {7, -1, 0}, {7, -1, 0},  {11, 0, -1}};
    for (const Step& s : steps) {
        ASSERT_FALSE(won(h));
        eng::Vec2 dir(s.dx, s.dy);
        eng::Vec2 want = cellOf(s.block) + dir;
        push(s.block, stepOffset(dir));
        ASSERT_EQ(cellOf(s.block), want) << "block " << s.block;
        EXPECT_EQ(level->arrBox[s.block]->getPosition(), centre(want));
    }
    EXPECT_EQ(cellOf(11), eng::Vec2(1, 0));
    expectWonAndInert(h, "S027", [&] {
        // This undoes the last step, whose cells were just left free, so nothing but the lock of
        // the won level can refuse it.
        push(11, stepOffset({0, 1}));
        push(0, stepOffset({-1, 0}));
        EXPECT_EQ(cellOf(11), eng::Vec2(1, 0));
        EXPECT_EQ(level->varTouchId, -1);
    });
}

TEST_F(Level27Test, StepsAreRefusedAtTheEdgeAndIntoOccupiedCells) {
    struct Case {
        const char* name;
        int block;
        eng::Vec2 dir;
    } cases[] = {
        {"left edge", 0, {-1, 0}},
        {"bottom edge", 7, {0, -1}},
        {"top edge", 9, {0, 1}},
        {"right edge", 10, {1, 0}},
        {"into block 8", 1, {1, 0}},
        {"into block 3", 8, {0, 1}},
        {"2 x 2 into two blocks", 11, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Vec2 before = cellOf(c.block);
        push(c.block, stepOffset(c.dir));
        EXPECT_EQ(cellOf(c.block), before);
    }
    // The click belongs to taking hold of a block, not to moving it: seven refused steps still
    // give seven clicks.
    EXPECT_EQ(clicks(h), 7);
}

TEST_F(Level27Test, TheBigBlockStepsDownOnlyOnceBothCellsBelowAreFree) {
    push(8, stepOffset({0, -1}));  // frees (1, 1) and (2, 1)
    push(3, stepOffset({0, -1}));  // frees (1, 2) only
    ASSERT_EQ(cellOf(3), eng::Vec2(1, 1));
    push(11, stepOffset({0, -1}));
    EXPECT_EQ(cellOf(11), eng::Vec2(1, 3));
    push(4, stepOffset({0, -1}));  // frees (2, 2) too
    push(11, stepOffset({0, -1}));
    EXPECT_EQ(cellOf(11), eng::Vec2(1, 2));
}

TEST_F(Level27Test, SmallMovesDoNothingAndALongDragStepsOneCellPerMoveEvent) {
    // The limits themselves make no step. Block 0 has a free cell to its right and block 8 has two
    // below it, so (50, 0) and (0, -31) are refused for their length, not because of a neighbour.
    const eng::Vec2 small[] = {{50, 0}, {-50, 0}, {0, 31}, {0, -31}, {50, -31}};
    for (eng::Vec2 d : small) {
        push(0, d);
        push(8, d);
        EXPECT_EQ(cellOf(0), eng::Vec2(0, 0));
        EXPECT_EQ(cellOf(8), eng::Vec2(1, 1));
    }
    // One long drag of block 0 to the right: one cell per move, measured
    // from the last step; blocked by block 7 at (3, 0).
    eng::Vec2 p = centre(cellOf(0));
    h.down(1, p.x, p.y);
    h.move(1, p.x + 300, p.y);  // a fast move still makes one step
    EXPECT_EQ(cellOf(0), eng::Vec2(1, 0));
    h.move(1, p.x + 330, p.y);  // 30 from the last step: nothing
    EXPECT_EQ(cellOf(0), eng::Vec2(1, 0));
    // The first step made the finger's own position, p.x + 300, the new reference, not a point one
    // cell width along: 360 - 300 = 60 passes the limit of 50. The move to 500 is 140 further on,
    // yet block 7 stops it.
    h.move(1, p.x + 360, p.y);
    EXPECT_EQ(cellOf(0), eng::Vec2(2, 0));
    h.move(1, p.x + 500, p.y);
    EXPECT_EQ(cellOf(0), eng::Vec2(2, 0));
    h.up(1, p.x + 500, p.y);
    EXPECT_EQ(level->varTouchId, -1);
}

TEST_F(Level27Test, TouchesOnFreeCellsOffTheBoardOrDuringADragAreRefused) {
    // Half a cell beyond the outer centres, the board spans x 140 to 940 and y 558 to 1178, so the
    // last three points lie left of, above and right of it.
    for (eng::Vec2 p : {centre({1, 0}), centre({2, 0}), eng::Vec2(100, 900), eng::Vec2(540, 1300),
                        eng::Vec2(1000, 900)}) {
        h.down(2, p.x, p.y);
        EXPECT_EQ(level->varTouchId, -1) << p.x << ", " << p.y;
        h.up(2, p.x, p.y);
    }
    EXPECT_EQ(clicks(h), 0);
    // Either cell of the two-wide block selects it.
    eng::Vec2 right = centre({2, 1});
    h.down(3, right.x, right.y);
    EXPECT_EQ(level->varSelect, 8);
    // A second finger on block 0 gets neither the drag nor a click, and the move of finger 3 below
    // still drives block 8.
    h.down(4, centre({0, 0}).x, centre({0, 0}).y);
    EXPECT_EQ(level->varTouchId, 3);
    EXPECT_EQ(clicks(h), 1);
    h.move(3, right.x, right.y - 40);
    EXPECT_EQ(cellOf(8), eng::Vec2(1, 0));
}

TEST_F(Level27Test, ACancelledDragLeavesTheBlockWhereItsLastStepPutItAndFreesTheNextTouch) {
    eng::Vec2 p = centre(cellOf(0));
    h.down(1, p.x, p.y);
    h.move(1, p.x + 60, p.y);
    // The cancel reports a spot 140 further right, far enough for a step into the free cell (2,
    // 0); staying at (1, 0) shows that its position is not used.
    h.cancel(1, p.x + 200, p.y + 300);
    EXPECT_EQ(cellOf(0), eng::Vec2(1, 0));
    EXPECT_EQ(level->varTouchId, -1);
    push(0, stepOffset({1, 0}));
    EXPECT_EQ(cellOf(0), eng::Vec2(2, 0));
}

}  // namespace
