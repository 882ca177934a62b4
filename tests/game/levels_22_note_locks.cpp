// The note paper of the digit locks 22, 29 and 30: what a box tap, a touch
// on the level, the paper button and the back key do to it.
#include <ostream>
#include <string>

#include "levels_codes_steps.h"

namespace {

struct NoteLock {
    int level;
    eng::Vec2 paperButton;
    eng::Vec2 box;  // the first box
    int start;
    bool closingTapClicks;  // the box tap that closes the note plays the click
    bool closingTapCounts;  // ... and changes the digit
};

const NoteLock kNoteLocks[] = {
    {22, {900, 1460}, {340, 960}, 0, false, false},
    {29, {900, 1460}, {340, 1080}, 0, true, false},
    {30, {700, 1460}, {240, 840}, 1, true, true},
};

void PrintTo(const NoteLock& c, std::ostream* os) {
    *os << "level " << c.level;
}

class NoteLockTest : public ::testing::TestWithParam<NoteLock> {
protected:
    void SetUp() override {
        g.launchAtLevel(GetParam().level);
        ASSERT_FALSE(codes::noteShown(g));
    }
    void openNote() {
        codes::tap(g, GetParam().paperButton);
        ASSERT_TRUE(codes::noteShown(g));
    }
    GameHarness g;
};

TEST_P(NoteLockTest, PaperButtonClicksAndTogglesTheNote) {
    openNote();
    EXPECT_EQ(codes::buttonClicks(g), 1);
    codes::tap(g, GetParam().paperButton);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::buttonClicks(g), 2);
    EXPECT_EQ(codes::clicks(g), 0);
}

TEST_P(NoteLockTest, BoxTapWhileTheNoteIsShownClosesIt) {
    const NoteLock& lock = GetParam();
    openNote();
    codes::tap(g, lock.box);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::clicks(g), lock.closingTapClicks ? 1 : 0);
    EXPECT_EQ(codes::textAt(g, lock.box),
              std::to_string(lock.start + (lock.closingTapCounts ? 1 : 0)));

    // With the note closed the next tap is an ordinary one.
    codes::tap(g, lock.box);
    EXPECT_EQ(codes::clicks(g), lock.closingTapClicks ? 2 : 1);
    EXPECT_EQ(codes::textAt(g, lock.box),
              std::to_string(lock.start + (lock.closingTapCounts ? 2 : 1)));
}

TEST_P(NoteLockTest, TouchOnTheLevelClosesTheNoteSilently) {
    openNote();
    const auto requests = g.audio().requests().size();
    codes::tap(g, codes::kEmptySpot);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(g.audio().requests().size(), requests);
    EXPECT_EQ(codes::textAt(g, GetParam().box), std::to_string(GetParam().start));
}

// The back key both opens the pause menu and closes the note; the next
// back closes the pause menu again.
TEST_P(NoteLockTest, BackKeyRunsTheHeaderAndClosesTheNote) {
    openNote();
    g.back();
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::dialog(g), "pause");
    g.back();
    EXPECT_EQ(codes::dialog(g), "none");
    EXPECT_EQ(g.sceneName(), "S0" + std::to_string(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(Levels, NoteLockTest, ::testing::ValuesIn(kNoteLocks),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
