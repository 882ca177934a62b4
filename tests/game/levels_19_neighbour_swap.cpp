// Level 19: select a tile, then tap the one beside, above or below it to
// exchange them.
#include "levels/S019.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

// Exchanges tiles by tapping pairs of places and checks which pairs count as neighbours. Places
// run six to a row, 0 to 17 over three rows, so neighbours differ by 1 within a row or by 6
// between rows. arrSprite is indexed by place and the tag tells which picture is shown there; the
// level is won when each tag equals its place. varSelect holds the place chosen by the first tap,
// or -1 when there is none.
class Level19Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(19);
        level = h.layer<S019>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void tapPlace(int i) { tap(h, S019::getPosItem(i)); }
    int shownAt(int i) const { return level->arrSprite[i]->getTag(); }

    GameHarness h;
    S019* level = nullptr;
};

TEST_F(Level19Test, NineExchangesOfHorizontalPairsWinAndTheWonLevelIgnoresTaps) {
    for (int k = 0; k < 9; ++k) {
        EXPECT_FALSE(won(h)) << k;
        tapPlace(2 * k);
        tapPlace(2 * k + 1);
        EXPECT_EQ(shownAt(2 * k), 2 * k);
        EXPECT_EQ(shownAt(2 * k + 1), 2 * k + 1);
        EXPECT_EQ(level->varSelect, -1);
    }
    expectWonAndInert(h, "S019", [&] {
        // On a live level these two taps would exchange the pair and place 0 would show picture 1.
        tapPlace(0);
        tapPlace(1);
        EXPECT_EQ(level->varSelect, -1);
        EXPECT_EQ(shownAt(0), 0);
    });
}

// One fresh level per case, so each starts with nothing selected.
TEST(Level19, ATapThatIsNoNeighbourMovesTheSelection) {
    struct Case {
        const char* name;
        int first, second;
    } cases[] = {{"diagonal", 0, 7},
                 {"two apart", 2, 4},
                 {"two rows apart", 3, 15},
                 {"row wrap forward", 5, 6},
                 {"row wrap back", 12, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness g;
        g.launchAtLevel(19);
        auto* l = g.layer<S019>();
        ASSERT_NE(l, nullptr);
        g.tap(S019::getPosItem(c.first).x, S019::getPosItem(c.first).y);
        g.tap(S019::getPosItem(c.second).x, S019::getPosItem(c.second).y);
        EXPECT_EQ(l->varSelect, c.second);
        EXPECT_TRUE(l->spriteSelect->isVisible());
        EXPECT_EQ(l->spriteSelect->getPosition(), S019::getPosItem(c.second));
        // The start exchanges each horizontal pair: place 0 shows 1 and place 7 shows 6.
        EXPECT_EQ(l->arrSprite[c.first]->getTag(), c.first ^ 1);  // unchanged start
        EXPECT_EQ(l->arrSprite[c.second]->getTag(), c.second ^ 1);
    }
}

TEST_F(Level19Test, TilesAboveAndBelowAreNeighboursAndGlideIntoPlace) {
    tapPlace(1);
    tapPlace(7);  // below
    EXPECT_EQ(shownAt(1), 6);
    EXPECT_EQ(shownAt(7), 0);
    EXPECT_EQ(level->varSelect, -1);
    EXPECT_FALSE(level->spriteSelect->isVisible());
    // Each picture starts where the other one was shown.
    EXPECT_NE(level->arrSprite[1]->getPosition(), S019::getPosItem(1));
    h.wait(0.25);
    EXPECT_EQ(level->arrSprite[1]->getPosition(), S019::getPosItem(1));
    EXPECT_EQ(level->arrSprite[7]->getPosition(), S019::getPosItem(7));
    tapPlace(13);
    tapPlace(7);  // above
    // Picture 0 is carried down a column: from place 1 to 7, then to 13, while 12 moves up to 7.
    EXPECT_EQ(shownAt(7), 12);
    EXPECT_EQ(shownAt(13), 0);
}

TEST_F(Level19Test, TheSelectedTileTappedAgainStaysSelectedAndATapOffTheTilesDoesNothing) {
    tapPlace(4);
    tapPlace(4);
    EXPECT_EQ(level->varSelect, 4);
    EXPECT_TRUE(level->spriteSelect->isVisible());
    EXPECT_EQ(clicks(h), 2);
    h.tap(540, 400);  // below the picture
    EXPECT_EQ(level->varSelect, 4);
    EXPECT_EQ(clicks(h), 2);
    // The exchange works only if place 4 is still selected after the repeated tap and the miss.
    tapPlace(5);
    EXPECT_EQ(shownAt(4), 4);
    EXPECT_EQ(shownAt(5), 5);
}

}  // namespace
