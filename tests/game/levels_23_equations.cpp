// Level 23: nine number tiles exchanged two at a time until the three
// equations hold.
#include <array>

#include "levels/S023.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

using Digits = std::array<int, 9>;  // the digit on each number cell, reading order

eng::Vec2 cellPos(int cell) {
    return eng::Vec2(180 + 240 * (cell % 3), 1080 - 200 * (cell / 3));
}

// The tiles as the player sees them; `arrange` taps pairs of tiles until the
// cells read `want` and says whether the level was won before the last
// exchange.
struct Board {
    GameHarness& h;
    Digits digits{1, 2, 3, 4, 5, 6, 7, 8, 9};

    void exchange(int cellA, int cellB) {
        tap(h, cellPos(cellA));
        tap(h, cellPos(cellB));
        std::swap(digits[cellA], digits[cellB]);
        h.wait(0.25);  // the tiles slide
    }
    bool arrange(const Digits& want) {
        bool early = false;
        for (int c = 0; c < 9; ++c) {
            if (digits[c] == want[c]) continue;
            early = early || won(h);
            int from = c + 1;
            while (digits[from] != want[c]) ++from;
            exchange(c, from);
        }
        return early;
    }
};

Digits levelDigits(const S023& level) {
    Digits d{};
    for (int c = 0; c < 9; ++c) d[c] = level.arrIndex[c] + 1;
    return d;
}

class Level23Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(23);
        level = h.layer<S023>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    GameHarness h;
    S023* level = nullptr;
    Board board{h};
};

TEST_F(Level23Test, TheHintedArrangementWinsAndTheWonLevelIgnoresTaps) {
    const Digits hinted{1, 7, 2, 9, 3, 4, 6, 8, 5};  // 1x7-2=5, 9:3+4=7, 6+8-5=9
    EXPECT_FALSE(board.arrange(hinted));
    EXPECT_EQ(levelDigits(*level), hinted);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(level->arrItems[level->arrIndex[c]]->getPosition(), cellPos(c)) << c;
    }
    expectWonAndInert(h, "S023", [&] {
        tap(h, cellPos(0));
        tap(h, cellPos(1));
        EXPECT_EQ(levelDigits(*level), hinted);
        EXPECT_EQ(level->varSelect, -1);
    });
}

// Row 1 divides as integers and truncates; any arrangement that gives 5, 7
// and 9 wins.
TEST(Level23, ArrangementsWinExactlyWhenTheRowsGive5And7And9WithTruncatingDivision) {
    struct Case {
        const char* name;
        Digits digits;
        bool wins;
    } cases[] = {
        {"9:5 truncates to 1, +6 = 7", {1, 7, 2, 9, 5, 6, 4, 8, 3}, true},
        {"another exact arrangement", {1, 8, 3, 4, 9, 7, 5, 6, 2}, true},
        {"9:6 rounded would give 7, truncated gives 6", {1, 7, 2, 9, 6, 5, 4, 8, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        h.launchAtLevel(23);
        Board board{h};
        EXPECT_FALSE(board.arrange(c.digits));
        EXPECT_EQ(levelDigits(*h.layer<S023>()), c.digits);
        EXPECT_EQ(won(h), c.wins);
    }
}

TEST_F(Level23Test, TheSameTileTwiceStaysChosenAndNoFirstTapEverWins) {
    tap(h, cellPos(4));
    tap(h, cellPos(4));
    EXPECT_EQ(level->varSelect, 4);
    EXPECT_EQ(clicks(h), 2);
    tap(h, cellPos(8));  // tiles 4 and 8 (digits 5 and 9) exchange across rows
    EXPECT_EQ(level->varSelect, -1);
    h.wait(0.25);
    EXPECT_EQ(levelDigits(*level), (Digits{1, 2, 3, 4, 9, 6, 7, 8, 5}));
    EXPECT_EQ(level->arrItems[4]->getPosition(), cellPos(8));
    EXPECT_EQ(level->arrItems[8]->getPosition(), cellPos(4));
}

}  // namespace
