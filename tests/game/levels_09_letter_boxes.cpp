// The letter boxes: levels 9, 13, 15 and 18, and the note paper of 9 and 13.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "levels_codes_steps.h"

namespace {

using codes::Points;
using steps::levelName;
using steps::row;

struct Word {
    int level;
    Points boxes;
    std::string answer;
    std::optional<eng::Vec2> paperButton;
};

const std::vector<Word> kWords = {
    {9, row(300, 240, 960, 3), "ONE", eng::Vec2{700, 1460}},
    {13, row(180, 180, 960, 5), "WATER", eng::Vec2{700, 1460}},
    {15,
     {{300, 880},
      {460, 880},
      {620, 880},
      {780, 880},
      {220, 640},
      {380, 640},
      {540, 640},
      {700, 640},
      {860, 640}},
     "PINEAPPLE",
     std::nullopt},
    {18, row(190, 140, 600, 6), "HOTDOG", std::nullopt},
};

void PrintTo(const Word& c, std::ostream* os) {
    *os << "level " << c.level;
}

std::vector<std::string> letters(const std::string& word) {
    std::vector<std::string> out;
    for (char c : word) out.push_back(std::string(1, c));
    return out;
}

class LetterBoxes : public ::testing::TestWithParam<Word> {};

// Every box but one is set and the remaining box is left one tap short,
// which must not win; its last tap must. Finishing once on the first and
// once on the last box catches a test that skips either end.
TEST_P(LetterBoxes, WordWinsOnItsLastTapAndThenNothingAnswers) {
    const Word& w = GetParam();
    const int n = static_cast<int>(w.boxes.size());
    for (int finish : {0, n - 1}) {
        SCOPED_TRACE("finishing on box " + std::to_string(finish));
        GameHarness g;
        g.launchAtLevel(w.level);
        ASSERT_EQ(g.sceneName(), levelName(w.level));
        ASSERT_EQ(codes::textsAt(g, w.boxes), letters(std::string(w.boxes.size(), 'A')));

        int taps = 0;
        for (int i = n - 1; i >= 0; --i) {
            const int t = (w.answer[i] - 'A') - (i == finish ? 1 : 0);
            codes::tap(g, w.boxes[i], t);
            taps += t;
        }
        g.wait(1.1);
        EXPECT_EQ(g.sceneName(), levelName(w.level));
        EXPECT_EQ(codes::passes(g), 0);

        codes::tap(g, w.boxes[finish]);
        EXPECT_EQ(codes::textsAt(g, w.boxes), letters(w.answer));
        EXPECT_EQ(codes::clicks(g), taps + 1);
        Points buttons = w.boxes;
        if (w.paperButton) buttons.push_back(*w.paperButton);
        codes::expectWonAndFrozen(g, buttons, levelName(w.level));
    }
}

TEST_P(LetterBoxes, TwentySixTapsComeBackToA) {
    const Word& w = GetParam();
    GameHarness g;
    g.launchAtLevel(w.level);
    const eng::Vec2 box = w.boxes[0];
    codes::tap(g, box);
    EXPECT_EQ(codes::textAt(g, box), "B");
    codes::tap(g, box, 24);
    EXPECT_EQ(codes::textAt(g, box), "Z");
    codes::tap(g, box);
    EXPECT_EQ(codes::textAt(g, box), "A");
    EXPECT_EQ(codes::clicks(g), 26);
    EXPECT_EQ(codes::textAt(g, w.boxes[1]), "A");
    EXPECT_EQ(codes::passes(g), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LetterBoxes, ::testing::ValuesIn(kWords), [](const auto& info) {
    return "Level" + std::to_string(info.param.level);
});

// Levels 9 and 13: the paper button opens and closes the note silently; a
// box tap while it is open only closes it; a touch on the level closes it.
class LetterNote : public ::testing::TestWithParam<Word> {
protected:
    void SetUp() override {
        g.launchAtLevel(GetParam().level);
        ASSERT_FALSE(codes::noteShown(g));
    }
    void openNote() {
        codes::tap(g, *GetParam().paperButton);
        ASSERT_TRUE(codes::noteShown(g));
    }
    GameHarness g;
};

TEST_P(LetterNote, PaperButtonTogglesTheNoteWithoutSound) {
    openNote();
    codes::tap(g, *GetParam().paperButton);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::anyEffects(g), 0);
}

TEST_P(LetterNote, BoxTapWhileTheNoteIsOpenOnlyClosesIt) {
    const eng::Vec2 box = GetParam().boxes[0];
    openNote();
    codes::tap(g, box);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::textAt(g, box), "A");
    EXPECT_EQ(codes::clicks(g), 0);
    codes::tap(g, box);
    EXPECT_EQ(codes::textAt(g, box), "B");
    EXPECT_EQ(codes::clicks(g), 1);
}

TEST_P(LetterNote, TouchOnTheLevelClosesTheNote) {
    openNote();
    codes::tap(g, codes::kEmptySpot);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(codes::textAt(g, GetParam().boxes[0]), "A");
}

// A touch on the level while a header dialog is open only closes the
// dialog; the note goes with the next touch.
TEST_P(LetterNote, TouchOnTheLevelClosesTheHeaderDialogThenTheNote) {
    openNote();
    codes::tap(g, {100, 1820});  // the header's pause button
    ASSERT_EQ(codes::dialog(g), "pause");
    codes::tap(g, codes::kEmptySpot);
    EXPECT_EQ(codes::dialog(g), "none");
    EXPECT_TRUE(codes::noteShown(g));
    codes::tap(g, codes::kEmptySpot);
    EXPECT_FALSE(codes::noteShown(g));
    EXPECT_EQ(g.sceneName(), levelName(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(Levels, LetterNote, ::testing::Values(kWords[0], kWords[1]),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// Level 9's back key is the common one: it opens the pause menu.
TEST(Level9, BackKeyOpensThePauseMenu) {
    GameHarness g;
    g.launchAtLevel(9);
    g.back();
    EXPECT_EQ(codes::dialog(g), "pause");
    EXPECT_EQ(g.sceneName(), "S009");
}

// Level 13's back key leaves for the home screen, note open or not.
TEST(Level13, BackKeyLeavesForTheHomeScreen) {
    GameHarness g;
    g.launchAtLevel(13);
    codes::tap(g, {700, 1460});
    ASSERT_TRUE(codes::noteShown(g));
    g.back();
    g.frames(2);
    EXPECT_EQ(g.sceneName(), "SceneHome");
}

}  // namespace
