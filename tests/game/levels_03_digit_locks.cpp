// The digit locks: levels 3, 6, 12, 14, 22, 29, 30 and 31, played by tapping
// their boxes.
#include <ostream>
#include <string>
#include <vector>

#include "levels/S014.h"
#include "levels_codes_steps.h"

namespace {

using codes::Points;
using steps::levelName;
using steps::row;

struct Lock {
    int level;
    Points boxes;
    std::vector<int> code;
    int start;           // the digit every box shows at entry
    bool clickOnWin;     // the winning tap also clicks (all but level 3)
    Points others = {};  // the level's other buttons (the paper button)
};

Points grid3x3() {
    Points p;
    for (int i = 0; i < 9; ++i) p.push_back({340.f + 200 * (i % 3), 1080.f - 200 * (i / 3)});
    return p;
}

const std::vector<Lock> kLocks = {
    {3, row(240, 300, 800, 3), {6, 4, 5}, 0, false},
    {6, row(180, 240, 860, 4), {8, 7, 4, 9}, 0, true},
    {12, row(240, 200, 720, 4), {2, 4, 8, 5}, 0, true},
    {14, row(240, 200, 800, 4), {2, 4, 2, 8}, 0, true},
    {22, row(340, 200, 960, 3), {5, 5, 2}, 0, true, {{900, 1460}}},
    {29, grid3x3(), {9, 5, 3, 4, 7, 2, 8, 6, 1}, 0, true, {{900, 1460}}},
    {30, row(240, 200, 840, 4), {6, 6, 4, 2}, 1, true, {{700, 1460}}},
    {31, row(180, 180, 800, 5), {6, 2, 8, 5, 9}, 0, true},
};

void PrintTo(const Lock& c, std::ostream* os) {
    *os << "level " << c.level;
}

int tapsTo(int from, int to) {
    return (to - from + 10) % 10;
}

class DigitLock : public ::testing::TestWithParam<Lock> {};

// Every box but one is set to the code and the remaining box is left one
// tap short, which must not win; its last tap must. Finishing once on the
// first and once on the last box catches a test that skips either end.
TEST_P(DigitLock, CodeWinsOnItsLastTapAndThenNothingAnswers) {
    const Lock& lock = GetParam();
    const int n = static_cast<int>(lock.boxes.size());
    for (int finish : {0, n - 1}) {
        SCOPED_TRACE("finishing on box " + std::to_string(finish));
        GameHarness g;
        g.launchAtLevel(lock.level);
        ASSERT_EQ(g.sceneName(), levelName(lock.level));

        int taps = 0;
        for (int i = n - 1; i >= 0; --i) {
            const int t = tapsTo(lock.start, lock.code[i]) - (i == finish ? 1 : 0);
            codes::tap(g, lock.boxes[i], t);
            taps += t;
        }
        ASSERT_EQ(codes::textAt(g, lock.boxes[finish]), std::to_string(lock.code[finish] - 1));
        g.wait(1.1);
        EXPECT_EQ(g.sceneName(), levelName(lock.level));
        EXPECT_EQ(codes::passes(g), 0);
        EXPECT_EQ(codes::clicks(g), taps);

        codes::tap(g, lock.boxes[finish]);
        std::vector<std::string> code;
        for (int d : lock.code) code.push_back(std::to_string(d));
        EXPECT_EQ(codes::textsAt(g, lock.boxes), code);
        EXPECT_EQ(codes::clicks(g), taps + (lock.clickOnWin ? 1 : 0));
        Points buttons = lock.boxes;
        buttons.insert(buttons.end(), lock.others.begin(), lock.others.end());
        codes::expectWonAndFrozen(g, buttons, levelName(lock.level));
    }
}

// Each box counts up one per tap, 9 goes to 0, ten taps come back, and
// every one of them clicks.
TEST_P(DigitLock, TenTapsGoRoundThroughNineToZero) {
    const Lock& lock = GetParam();
    GameHarness g;
    g.launchAtLevel(lock.level);
    const eng::Vec2 box = lock.boxes[0];
    ASSERT_EQ(codes::textAt(g, box), std::to_string(lock.start));

    codes::tap(g, box, 9 - lock.start);
    EXPECT_EQ(codes::textAt(g, box), "9");
    codes::tap(g, box);
    EXPECT_EQ(codes::textAt(g, box), "0");
    codes::tap(g, box, lock.start);
    EXPECT_EQ(codes::textAt(g, box), std::to_string(lock.start));
    EXPECT_EQ(codes::clicks(g), 10);
    for (std::size_t i = 1; i < lock.boxes.size(); ++i)
        EXPECT_EQ(codes::textAt(g, lock.boxes[i]), std::to_string(lock.start)) << "box " << i;
    EXPECT_EQ(codes::passes(g), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, DigitLock, ::testing::ValuesIn(kLocks), [](const auto& info) {
    return "Level" + std::to_string(info.param.level);
});

// Level 14's code repeats the 2: each box must match its own digit, not
// any digit of the code.
TEST(Level14, RepeatedDigitCountsOnlyInItsOwnBox) {
    const Points boxes = row(240, 200, 800, 4);
    const std::vector<std::vector<int>> nearMisses = {
        {2, 2, 2, 8}, {4, 2, 2, 8}, {2, 4, 8, 2}, {2, 8, 2, 4}, {2, 4, 4, 8}};
    for (const auto& digits : nearMisses) {
        GameHarness g;
        g.launchAtLevel(14);
        for (int i = 0; i < 4; ++i) codes::tap(g, boxes[i], digits[i]);
        SCOPED_TRACE(::testing::PrintToString(digits));
        g.wait(1.1);
        EXPECT_EQ(codes::passes(g), 0);
        ASSERT_EQ(g.sceneName(), "S014");
        EXPECT_FALSE(g.layer<S014>()->isDone);
        std::vector<std::string> shown;
        for (int d : digits) shown.push_back(std::to_string(d));
        EXPECT_EQ(codes::textsAt(g, boxes), shown);
    }
}

}  // namespace
