// Level 16: the matchstick sum 28 + 63 = 82, two sticks taken away.
#include <algorithm>
#include <vector>

#include "levels/S016.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

// Where stick i stands: digit i / 7, place i % 7.
eng::Vec2 stickAt(int i) {
    // Digits 0 to 3 form the upper row, 28 and 63, and digits 4 and 5 the result 82 below. A
    // larger y is higher, so places 0, 1 and 2 are the top, middle and bottom bars.
    const eng::Vec2 digits[6] = {{200, 1080}, {360, 1080}, {720, 1080},
                                 {880, 1080}, {540, 660},  {720, 660}};
    const eng::Vec2 places[7] = {{0, 120}, {0, 0},     {0, -120}, {-60, 60},
                                 {60, 60}, {-60, -60}, {60, -60}};
    return digits[i / 7] + places[i % 7];
}

// Every digit has seven sticks, and these are the ones its shape leaves out: 3 and 6 turn digit 0
// into a 2, 18 makes a 6, 24 and 26 a 3, 38 and 41 the last 2. The list must stay ascending,
// because hiddenSticks() returns its result that way.
const std::vector<int> kMissing = {3, 6, 18, 24, 26, 38, 41};

class Level16Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(16);
        level = h.layer<S016>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void take(int stick) { tap(h, stickAt(stick)); }
    std::vector<int> hiddenSticks() const {
        std::vector<int> hidden;
        for (int i = 0; i < 42; i++)
            if (!level->arrItems[i]->isVisible()) hidden.push_back(i);
        return hidden;
    }
    GameHarness h;
    S016* level = nullptr;
};

TEST_F(Level16Test, TheStartPictureLacksSevenSticks) {
    EXPECT_EQ(hiddenSticks(), kMissing);
}

TEST(Level16WinTest, TheTwoLowerLeftSticksOfThe8sWinInEitherOrder) {
    // Sticks 12 and 33 are the lower left sticks of digits 1 and 4. Without them both 8s read 9,
    // and 29 + 63 = 92 holds. A won level takes no more taps, so each order needs its own harness.
    for (auto pair : {std::vector<int>{12, 33}, std::vector<int>{33, 12}}) {
        SCOPED_TRACE(pair[0]);
        GameHarness run;
        run.launchAtLevel(16);
        auto* l = run.layer<S016>();
        tap(run, stickAt(pair[0]));
        EXPECT_EQ(l->varRemove, 1);
        EXPECT_FALSE(l->isBusy);
        tap(run, stickAt(pair[1]));
        EXPECT_TRUE(l->isDone);
        EXPECT_FALSE(l->arrItems[12]->isVisible());
        EXPECT_FALSE(l->arrItems[33]->isVisible());
        int clicks = countAudio(run, kNumber);
        EXPECT_EQ(clicks, 2);

        tap(run, stickAt(0));  // won: nothing reacts
        EXPECT_TRUE(l->arrItems[0]->isVisible());
        EXPECT_EQ(countAudio(run, kNumber), clicks);
        expectWonThenEnd(run, "S016");
    }
}

TEST_F(Level16Test, AWrongPairPutsBothBackAndTheMissingSticksStayMissing) {
    struct Case {
        const char* what;
        int first, second;
    } cases[] = {
        {"right then wrong", 12, 0},
        {"wrong then right", 40, 33},
        {"two wrong", 1, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        take(c.first);
        std::vector<int> expected = kMissing;
        expected.push_back(c.first);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hiddenSticks(), expected);
        take(c.second);
        // Putting the pair back must not show all 42 sticks: the seven missing ones have to stay
        // hidden.
        EXPECT_EQ(hiddenSticks(), kMissing);
        EXPECT_EQ(level->varRemove, 0);
        EXPECT_FALSE(level->isBusy);
    }
    // Sticks put back take taps again: 12 and 33 were each taken once above.
    take(12);
    take(33);
    EXPECT_TRUE(level->isBusy);
}

TEST_F(Level16Test, MissingAndRemovedSticksTakeNoTaps) {
    for (int stick : kMissing) take(stick);
    take(12);
    take(12);  // already taken
    EXPECT_EQ(level->varRemove, 1);
    // Nine taps so far, yet only the first one on 12 counts. Had the second one counted, it would
    // have completed a wrong pair and put the stick back.
    EXPECT_EQ(countAudio(h, kNumber), 1);
    take(33);
    EXPECT_TRUE(level->isBusy);
}

}  // namespace
