// Level 17: six pictures in reverse order, exchanged by dragging one onto
// another.
#include "levels/S017.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

class Level17Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(17);
        level = h.layer<S017>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    static eng::Vec2 slot(int i) { return S017::getPosImg(i); }
    std::vector<int> shown() const {
        std::vector<int> tags;
        for (eng::Sprite* s : level->arrImg) tags.push_back(s->getTag());
        return tags;
    }
    void settle() { h.wait(0.4); }

    GameHarness h;
    S017* level = nullptr;
};

const eng::Vec2 kNowhere{540, 1400};  // above the row, on no picture

TEST_F(Level17Test, ThreeExchangesOfTheOuterPairsWinAndTheWonLevelIgnoresDrags) {
    EXPECT_EQ(shown(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    drag(h, slot(0), slot(5));
    settle();
    drag(h, slot(1), slot(4));
    settle();
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 3, 2, 4, 5}));
    EXPECT_FALSE(won(h));
    EXPECT_EQ(clicks(h), 2);
    drag(h, slot(2), slot(3));
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    expectWonAndInert(h, "S017", [&] {
        drag(h, slot(0), slot(1));
        EXPECT_EQ(level->varTouchId, -1);
        EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    });
}

TEST_F(Level17Test, ADropOnItsOwnSlotOnNothingOrACancelGlidesBackAndTheNextDragWorks) {
    enum End { kUp, kCancel };
    struct Case {
        const char* name;
        eng::Vec2 to;
        End end;
    } cases[] = {{"own slot", slot(2) + eng::Vec2(20, -30), kUp},
                 {"nothing", kNowhere, kUp},
                 {"cancelled on another picture", slot(4), kCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.down(3, slot(2).x, slot(2).y);
        ASSERT_EQ(level->varTouchId, 3);
        h.move(3, c.to.x, c.to.y);
        EXPECT_EQ(level->arrImg[2]->getPosition(), c.to);  // follows the finger
        if (c.end == kUp)
            h.up(3, c.to.x, c.to.y);
        else
            h.cancel(3, c.to.x, c.to.y);
        EXPECT_EQ(level->varTouchId, -1);
        EXPECT_EQ(shown(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
        EXPECT_NE(level->arrImg[2]->getPosition(), slot(2));  // gliding, not jumping
        h.wait(0.2);
        EXPECT_EQ(level->arrImg[2]->getPosition(), slot(2));
    }
    // Nothing is left holding the drag: a new one exchanges.
    drag(h, slot(0), slot(5));
    EXPECT_EQ(shown(), (std::vector<int>{0, 4, 3, 2, 1, 5}));
}

TEST_F(Level17Test, ASecondFingerIsNotClaimedWhileThePictureIsDragged) {
    h.down(1, slot(0).x, slot(0).y);
    h.down(2, slot(3).x, slot(3).y);
    EXPECT_EQ(level->varTouchId, 1);
    EXPECT_EQ(clicks(h), 1);
    h.move(2, slot(4).x, slot(4).y);
    h.up(2, slot(4).x, slot(4).y);
    EXPECT_EQ(level->arrImg[3]->getPosition(), slot(3));
    EXPECT_EQ(shown(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(level->varTouchId, 1);
    h.up(1, slot(1).x, slot(1).y);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5, 3, 2, 1, 0}));
}

TEST_F(Level17Test, ATouchBeginningOnNoPictureIsNotClaimed) {
    h.down(1, kNowhere.x, kNowhere.y);
    h.move(1, slot(0).x, slot(0).y);
    h.up(1, slot(1).x, slot(1).y);
    EXPECT_EQ(level->varTouchId, -1);
    EXPECT_EQ(clicks(h), 0);
    EXPECT_EQ(shown(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

// Where two pictures overlap the drop point, the lower slot is exchanged.
// The overlap is made by a picture gliding back over the row: it passes
// every slot between the drop point and its own.
TEST_F(Level17Test, WhereTwoPicturesOverlapTheDropPointTheLowerSlotWins) {
    const eng::Vec2 beyond{1075, 960};  // right of the last picture
    ASSERT_EQ(level->arrImg[5]->getBoundingBox().containsPoint(beyond), false);
    drag(h, slot(0), beyond);  // picture 5 glides from there back to slot 0
    h.down(1, slot(1).x, slot(1).y);
    ASSERT_EQ(level->varTouchId, 1);
    int other = -1;
    eng::Vec2 drop;
    for (int frame = 0; frame < 8 && other < 0; ++frame) {
        eng::Rect gliding = level->arrImg[0]->getBoundingBox();
        for (int k = 5; k >= 2 && other < 0; --k) {
            eng::Rect still = level->arrImg[k]->getBoundingBox();
            if (!gliding.intersectsRect(still)) continue;
            drop = eng::Vec2((std::max(gliding.getMinX(), still.getMinX()) +
                              std::min(gliding.getMaxX(), still.getMaxX())) /
                                 2,
                             960);
            other = k;
        }
        if (other < 0) h.move(1, 540, 1300);
    }
    ASSERT_GE(other, 2) << "the gliding picture never overlapped another";
    h.up(1, drop.x, drop.y);
    // Slot 1 (picture 4) was exchanged with slot 0 (picture 5), not with slot k.
    std::vector<int> expected{4, 5, 3, 2, 1, 0};
    EXPECT_EQ(shown(), expected) << "overlapping slot " << other;
    settle();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(level->arrImg[i]->getPosition(), slot(i));
}

}  // namespace
