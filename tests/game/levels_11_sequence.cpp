// Level 11: six lights switched on in one fixed order.
#include <algorithm>
#include <vector>

#include "levels/S011.h"
#include "levels_lamps_play.h"

using namespace lampsplay;

namespace {

// Taps the lights by index and checks that only the full order completes the level, with any wrong
// tap sending it back to step 0. The lights stand in one row, 160 units apart, from x 140 for
// light 0 to x 940 for light 5. Results are read from varStep, from the visible arrLight sprites
// and from the count of number sounds.
eng::Vec2 light(int i) {
    return eng::Vec2(140 + 160 * i, 960);
}
const std::vector<int> kOrder = {2, 5, 1, 4, 0, 3};

class Level11Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(11);
        level = h.layer<S011>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void taps(const std::vector<int>& lights) {
        for (int i : lights) tap(h, light(i));
    }
    std::vector<int> lightsOn() const {
        std::vector<int> on;
        for (int i = 0; i < 6; i++)
            if (level->arrLight[i]->isVisible()) on.push_back(i);
        return on;
    }
    GameHarness h;
    S011* level = nullptr;
};

TEST_F(Level11Test, TheOrderWinsOnTheSixthLight) {
    taps({2, 5, 1, 4, 0});
    EXPECT_EQ(level->varStep, 5);
    // lightsOn() lists lights by index, not in the order tapped; only light 3 is missing here.
    EXPECT_EQ(lightsOn(), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_FALSE(level->isBusy);
    taps({3});
    EXPECT_EQ(lightsOn().size(), 6u);
    EXPECT_EQ(countAudio(h, kNumber), 6);

    // Both lights are lit, and tapping a lit light before the win would switch all six off.
    taps({0, 3});  // won: nothing reacts
    EXPECT_EQ(lightsOn().size(), 6u);
    EXPECT_EQ(countAudio(h, kNumber), 6);
    expectWonThenEnd(h, "S011");
}

TEST_F(Level11Test, AWrongTapSwitchesEveryLightOff) {
    struct Case {
        const char* what;
        std::vector<int> taps;
    } cases[] = {
        {"a wrong tap after five right ones", {2, 5, 1, 4, 0, 1}},
        {"a lit light tapped again", {2, 5, 5}},
        {"a wrong first light", {5}},
        {"the order started with the second light after a reset", {2, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.audio().clear();
        taps(c.taps);
        EXPECT_EQ(level->varStep, 0);
        EXPECT_TRUE(lightsOn().empty());
        EXPECT_EQ(countAudio(h, kNumber), static_cast<int>(c.taps.size()));
    }
    // The whole order is needed again from the start.
    taps(kOrder);
    EXPECT_TRUE(level->isBusy);
}

}  // namespace
