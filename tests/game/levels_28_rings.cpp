// Level 28: two touching rings turned a quarter turn by each tap.
#include <array>

#include "levels/S028.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

using Colours = std::array<std::array<int, 4>, 2>;  // [ring][top, right, bottom, left]

// The rings lie side by side: the right place of ring 0 and the left place of ring 1 are one spot,
// halfway between the centres at x 540.
const eng::Vec2 kRing[2] = {{376, 900}, {704, 900}};

class Level28Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(28);
        level = h.layer<S028>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void turn(int ring) {
        // The wait outlasts the turn. A tap sent while isRotate is still set would be dropped, and
        // the rest of a sequence would play from the wrong position.
        tap(h, kRing[ring]);
        h.wait(0.35);
    }
    Colours colours() const {
        Colours c{};
        for (int r = 0; r < 2; ++r) {
            for (int k = 0; k < 4; ++k) c[r][k] = level->arrValue[r][k];
        }
        return c;
    }
    eng::Sprite* tokenAt(int ring, int place) const {
        // Colours are stored by place, but sprites are not: arrIndex tells which of the ring's
        // sprites stands at a place now.
        return level->arrSprite[ring][level->arrIndex[ring][place]];
    }

    GameHarness h;
    S028* level = nullptr;
};

TEST_F(Level28Test, LeftRightLeftLeftRightRightWinsOnTheSixthTurn) {
    EXPECT_EQ(colours(), (Colours{{{0, 3, 2, 1}, {0, 1, 2, 3}}}));
    // A turn moves each colour of the ring one place clockwise and copies the one that lands on
    // the shared place into the other ring. The first left turn makes {0, 3, 2, 1} into {1, 0, 3,
    // 2}, and the right ring's left place changes from 3 to 0.
    for (int ring : {0, 1, 0, 0, 1}) {
        turn(ring);
        EXPECT_FALSE(won(h));
    }
    turn(1);
    EXPECT_EQ(colours(), (Colours{{{3, 0, 1, 2}, {1, 2, 0, 0}}}));
    // The turns show on screen: each ring has turned by 90 degrees a turn.
    EXPECT_FLOAT_EQ(level->arrItems[0]->getRotation(), 270);
    EXPECT_FLOAT_EQ(level->arrItems[1]->getRotation(), 270);
    expectWonAndInert(h, "S028", [&] {
        tap(h, kRing[0]);
        tap(h, kRing[1]);
        EXPECT_FALSE(level->isRotate);
        EXPECT_EQ(colours(), (Colours{{{3, 0, 1, 2}, {1, 2, 0, 0}}}));
    });
}

TEST_F(Level28Test, TapsDuringATurnAreIgnoredOnEitherRing) {
    tap(h, kRing[0]);
    EXPECT_TRUE(level->isRotate);
    tap(h, kRing[1]);
    tap(h, kRing[0]);
    EXPECT_EQ(clicks(h), 1);
    h.wait(0.35);
    EXPECT_FALSE(level->isRotate);
    EXPECT_EQ(colours(), (Colours{{{1, 0, 3, 2}, {0, 1, 2, 0}}}));
    EXPECT_FLOAT_EQ(level->arrItems[0]->getRotation(), 90);
    EXPECT_FLOAT_EQ(level->arrItems[1]->getRotation(), 0);
    turn(1);  // free again once the turn is over
    EXPECT_EQ(clicks(h), 2);
}

TEST_F(Level28Test, TheSharedPlaceAlwaysShowsOneColourAndFourTurnsBringARingBack) {
    auto expectShared = [&] {
        EXPECT_EQ(level->arrValue[0][1], level->arrValue[1][3]);
        EXPECT_EQ(tokenAt(0, 1)->getImagePath(), tokenAt(1, 3)->getImagePath());
        EXPECT_TRUE(tokenAt(0, 1)->isVisible());
        EXPECT_TRUE(tokenAt(1, 3)->isVisible());
    };
    std::vector<int> shared;
    for (int i = 0; i < 4; ++i) {
        turn(0);
        expectShared();
        shared.push_back(level->arrValue[1][3]);
    }
    // Ring 1 rests during these four turns, so the last one puts 3 back at its left place too. A
    // right turn in between would have replaced a colour of the left ring.
    EXPECT_EQ(colours()[0], (std::array<int, 4>{0, 3, 2, 1}));
    EXPECT_EQ(shared, (std::vector<int>{0, 1, 2, 3}));  // rewritten on every turn
    for (int ring : {1, 0, 1, 1}) {
        turn(ring);
        expectShared();
    }
    // While a ring turns, only its own token shows at the shared place.
    tap(h, kRing[1]);
    // Two tokens lie on the shared spot; the resting ring's one would stay there in view while the
    // other moved off.
    EXPECT_FALSE(tokenAt(0, 1)->isVisible());
    EXPECT_TRUE(tokenAt(1, 3)->isVisible());
    h.wait(0.35);
    expectShared();
}

}  // namespace
