// Levels 2, 4, 5 and 7: lamps switched on and off by taps until exactly
// the target lamps are on.
#include <algorithm>
#include <functional>
#include <vector>

#include "core/ControlData.h"
#include "levels/S002.h"
#include "levels/S004.h"
#include "levels/S005.h"
#include "levels/S007.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

// One row per level, so that one fixture can play all four levels although their scene classes
// keep the lamps in differently named fields. The same lamp index is used by centre, target, extra
// and lit.
struct LampLevel {
    int level;
    const char* scene;
    std::function<eng::Vec2(int)> centre;
    int lamps;
    // Must be in ascending order: lampsOn() collects by rising index and is compared with this
    // list as it stands.
    std::vector<int> target;  // lamps that must be on, nothing else
    int extra;                // a lamp that must stay off
    bool winningTapClicks;    // the number-button sound also on the winning tap
    std::function<eng::Sprite*(SceneFrame*, int)> lit;
};

// L and N are deduced from the array member passed in, so &S004::arrLight is enough. The downcast
// is unchecked: the frame handed over must really be an L, which SetUp ensures by asserting the
// scene's name first.
template <class L, size_t N>
std::function<eng::Sprite*(SceneFrame*, int)> litOf(eng::Sprite* (L::*field)[N]) {
    return [field](SceneFrame* f, int i) { return (static_cast<L*>(f)->*field)[i]; };
}

std::vector<LampLevel> lampLevels() {
    return {
        {2, "S002", S002::getPConvert, 9, {1, 2, 4, 6, 7}, 0, false, litOf(&S002::arrBall)},
        {4,
         "S004",
         [](int i) { return eng::Vec2(180 + 180 * i, 1000); },
         5,
         {0, 1, 4},
         2,
         true,
         litOf(&S004::arrLight)},
        {5, "S005", S005::getPConvert, 9, {1}, 4, true, litOf(&S005::arrBall)},
        {7, "S007", S007::getPConvert, 12, {2, 4, 5, 6, 7, 10}, 11, true, litOf(&S007::arrBall)},
    };
}

class LampLevelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (auto& l : lampLevels())
            if (l.level == GetParam()) p = l;
        ASSERT_EQ(p.level, GetParam());
        h.launchAtLevel(p.level);
        ASSERT_EQ(h.sceneName(), p.scene);
        // Drops sounds from the launch, so that the click counts below cover the test's own taps.
        h.audio().clear();
    }
    void tapLamp(int i) { tap(h, p.centre(i)); }
    std::vector<int> lampsOn() {
        std::vector<int> on;
        for (int i = 0; i < p.lamps; i++)
            if (p.lit(h.frame(), i)->isVisible()) on.push_back(i);
        return on;
    }
    bool won() { return h.frame()->isBusy; }
    GameHarness h;
    LampLevel p;
};

TEST_P(LampLevelTest, TheTargetLampsWinOnTheLastTap) {
    for (size_t k = 0; k < p.target.size(); k++) {
        // Asked before each tap, so no incomplete part of the target, nor the dark board at entry,
        // may win.
        ASSERT_FALSE(won()) << "won before tap " << k;
        tapLamp(p.target[k]);
    }
    int taps = static_cast<int>(p.target.size());
    // Level 2 has five target lamps and a silent winning tap, so 4 clicks; level 4 has three and
    // clicks on the last too, so 3.
    EXPECT_EQ(countAudio(h, kNumber), p.winningTapClicks ? taps : taps - 1);
    expectWonThenEnd(h, p.scene);
}

TEST_P(LampLevelTest, TheOrderOfTheTargetLampsDoesNotMatter) {
    for (auto it = p.target.rbegin(); it != p.target.rend(); ++it) {
        ASSERT_FALSE(won());
        tapLamp(*it);
    }
    EXPECT_TRUE(won());
}

TEST_P(LampLevelTest, AnExtraLampOnBlocksTheWinUntilItIsSwitchedOff) {
    tapLamp(p.extra);
    for (int i : p.target) tapLamp(i);
    EXPECT_FALSE(won());
    std::vector<int> expected = p.target;
    expected.push_back(p.extra);
    // Level 4 gives {0, 1, 4} plus 2, which must become {0, 1, 2, 4} to match the order of
    // lampsOn().
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lampsOn(), expected);
    EXPECT_FALSE(h.layer<LevelShell>()->isDone);

    // Here the win comes from switching a lamp off, so the board has to be compared after such
    // taps too.
    tapLamp(p.extra);
    EXPECT_TRUE(won());
    EXPECT_EQ(lampsOn(), p.target);
}

// Each lamp outside the target, the first and the last included, is
// compared: any one of them on blocks the win.
TEST_P(LampLevelTest, EveryLampOutsideTheTargetBlocksTheWin) {
    for (int other = 0; other < p.lamps; other++) {
        if (std::find(p.target.begin(), p.target.end(), other) != p.target.end()) continue;
        SCOPED_TRACE(other);
        // The outside lamp goes on first and off last; otherwise the target would stand alone for
        // a moment and win. On level 5 with lamp 0 the lit sets run {0}, {0, 1}, {0}, {}.
        tapLamp(other);
        for (int i : p.target) tapLamp(i);
        ASSERT_FALSE(won());
        for (int i : p.target) tapLamp(i);
        tapLamp(other);
        ASSERT_TRUE(lampsOn().empty());
    }
    // The same launch can still be won, so the failures above were due to the outside lamp alone.
    for (int i : p.target) tapLamp(i);
    EXPECT_TRUE(won());
}

TEST_P(LampLevelTest, ATapTwiceRestoresTheLampAndClicksEachTime) {
    // Uses a lamp outside the target because on level 5 the target's only lamp would win at the
    // first tap.
    tapLamp(p.extra);
    EXPECT_EQ(lampsOn(), std::vector<int>{p.extra});
    tapLamp(p.extra);
    EXPECT_TRUE(lampsOn().empty());
    EXPECT_EQ(countAudio(h, kNumber), 2);
    EXPECT_FALSE(won());
}

TEST_P(LampLevelTest, NothingReactsOnceWon) {
    for (int i : p.target) tapLamp(i);
    ASSERT_TRUE(won());
    // Taken after the win, since the winning tap itself may click.
    int clicks = countAudio(h, kNumber);
    for (int i = 0; i < p.lamps; i++) tapLamp(i);
    EXPECT_EQ(lampsOn(), p.target);
    EXPECT_EQ(countAudio(h, kNumber), clicks);
    expectWonThenEnd(h, p.scene);
}

// Each value needs a row in lampLevels(), or SetUp fails.
INSTANTIATE_TEST_SUITE_P(Lamps, LampLevelTest, ::testing::Values(2, 4, 5, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Level 5's target is a single lamp: the place of the key 8.
TEST(Level05Test, TheBottomMiddleLampTwiceLeavesItOffWithoutAWin) {
    GameHarness h;
    h.launchAtLevel(5);
    auto* level = h.layer<S005>();
    tap(h, S005::getPConvert(4));
    // Lamp 4 is still on, so lamp 1 does not win here. Once both are off, lamp 1 alone does.
    tap(h, S005::getPConvert(1));
    tap(h, S005::getPConvert(1));
    EXPECT_FALSE(level->arrBall[1]->isVisible());
    EXPECT_FALSE(level->isBusy);
    tap(h, S005::getPConvert(4));
    EXPECT_FALSE(level->isBusy);
    tap(h, S005::getPConvert(1));
    EXPECT_TRUE(level->isBusy);
}

// Level 7 asks for the banner each time it is entered; level 2 does not.
TEST(Level07Test, EachEntryRequestsTheBanner) {
    auto banners = [](GameHarness& h) {
        const auto& r = h.hostRequests();
        return std::count(r.begin(), r.end(), "showAdmob true");
    };
    GameHarness h;
    h.launchAtLevel(2);
    EXPECT_EQ(banners(h), 0);
    ControlData::sendLevel(7);
    h.wait(0.7);
    ASSERT_EQ(h.sceneName(), "S007");
    EXPECT_EQ(banners(h), 1);
    // The scene's name is S007 before and after, so only the second request shows that the level
    // was entered again. The request log is not cleared, hence 2.
    ControlData::sendLevel(7);
    h.wait(0.7);
    ASSERT_EQ(h.sceneName(), "S007");
    EXPECT_EQ(banners(h), 2);
}

}  // namespace
