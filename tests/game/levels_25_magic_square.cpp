// Level 25: the numbers 1 to 9 exchanged two at a time until five lines of
// the grid add up to 15.
#include <array>

#include "levels/S025.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

using Grid = std::array<int, 9>;  // the number in each cell, reading order

// Taps pairs of cells until the grid reads `want`; says whether the level
// was won before the last exchange.
bool arrange(GameHarness& h, Grid want) {
    Grid grid{1, 2, 3, 4, 5, 6, 7, 8, 9};
    bool early = false;
    for (int c = 0; c < 9; ++c) {
        if (grid[c] == want[c]) continue;
        early = early || won(h);
        int from = c + 1;
        while (grid[from] != want[c]) ++from;
        tap(h, S025::getPosCell(c));
        tap(h, S025::getPosCell(from));
        std::swap(grid[c], grid[from]);
        h.wait(0.25);
    }
    return early;
}

Grid shown(const S025& level) {
    Grid g{};
    for (int c = 0; c < 9; ++c) g[c] = level.arrSprite[c]->getTag() + 1;
    return g;
}

TEST(Level25, AMagicSquareAndAHalfMagicOneWinAndTheWonLevelIgnoresTaps) {
    const Grid grids[] = {
        {2, 7, 6, 9, 5, 1, 4, 3, 8},
        {8, 6, 1, 4, 2, 9, 3, 7, 5},  // second diagonal 6 + 2 + 3: not tested
    };
    for (const Grid& want : grids) {
        GameHarness h;
        h.launchAtLevel(25);
        auto* level = h.layer<S025>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
        EXPECT_FALSE(arrange(h, want));
        EXPECT_EQ(shown(*level), want);
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(level->arrSprite[c]->getPosition(), S025::getPosCell(c));
        expectWonAndInert(h, "S025", [&] {
            tap(h, S025::getPosCell(0));
            tap(h, S025::getPosCell(8));
            EXPECT_EQ(level->varSelect, -1);
            EXPECT_EQ(shown(*level), want);
        });
    }
}

class Level25Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(25);
        level = h.layer<S025>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    GameHarness h;
    S025* level = nullptr;
};

TEST_F(Level25Test, AnyTwoCellsExchangeAndTheNumbersGlideAcross) {
    tap(h, S025::getPosCell(0));
    EXPECT_TRUE(level->spriteSelect->isVisible());
    EXPECT_EQ(level->spriteSelect->getPosition(), S025::getPosCell(0));
    tap(h, S025::getPosCell(8));  // opposite corners
    EXPECT_EQ(shown(*level), (Grid{9, 2, 3, 4, 5, 6, 7, 8, 1}));
    EXPECT_EQ(level->varSelect, -1);
    EXPECT_FALSE(level->spriteSelect->isVisible());
    // Number 9 starts from the far corner.
    EXPECT_GT(level->arrSprite[0]->getPosition().distance(S025::getPosCell(0)), 200);
    // A tap on number 1 while it glides to cell 8 chooses cell 8, and a swap
    // that catches it gliding still leaves every sprite in its own cell.
    const eng::Vec2 gliding = level->arrSprite[8]->getPosition();
    ASSERT_GT(gliding.distance(S025::getPosCell(8)), 200);
    tap(h, gliding);
    EXPECT_EQ(level->varSelect, 8);
    // The marker shows the chosen cell, not where its number is on the way.
    EXPECT_EQ(level->spriteSelect->getPosition(), S025::getPosCell(8));
    tap(h, S025::getPosCell(2));  // off both paths
    h.wait(0.3);
    EXPECT_EQ(shown(*level), (Grid{9, 2, 1, 4, 5, 6, 7, 8, 3}));
    for (int c = 0; c < 9; ++c) EXPECT_EQ(level->arrSprite[c]->getPosition(), S025::getPosCell(c));
    EXPECT_FALSE(won(h));
}

TEST_F(Level25Test, TheChosenCellTappedAgainStaysChosenAndATapOffTheGridIsSilent) {
    tap(h, S025::getPosCell(3));
    tap(h, S025::getPosCell(3));
    EXPECT_EQ(level->varSelect, 3);
    EXPECT_TRUE(level->spriteSelect->isVisible());
    h.tap(540, 300);
    EXPECT_EQ(level->varSelect, 3);
    EXPECT_EQ(clicks(h), 2);
    EXPECT_EQ(shown(*level), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
