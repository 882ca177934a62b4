// Level 26: memory pairs that must all be found without a miss.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frame/LayerHeader.h"
#include "levels/S026.h"
#include "levels_spatial_play.h"

using namespace spatial_play;

namespace {

class Level26Test : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAtLevel(26);
        level = h.layer<S026>();
        ASSERT_NE(level, nullptr);
        h.audio().clear();
    }
    void tapCard(int i) { tap(h, S026::getPosCard(i)); }
    // The two cards of a picture: what a player remembers having seen.
    std::vector<int> cardsOf(int picture) const {
        std::vector<int> cards;
        for (int i = 0; i < 28; ++i) {
            if (level->arrValue[i] == picture) cards.push_back(i);
        }
        return cards;
    }
    void openPair(int picture) {
        for (int card : cardsOf(picture)) tapCard(card);
    }
    // Coins from two videos, the hint button of the bar, the buy button of
    // the hint dialog, and the back key to close it again.
    void buyHint() {
        h.video(true);
        h.video(true);
        h.tap(980, 1820);
        ASSERT_EQ(std::string(level->header->openDialogName()), "hint");
        h.tap(540, 752);
        ASSERT_EQ(std::string(level->header->openDialogName()), "hint");
        h.back();
        ASSERT_EQ(std::string(level->header->openDialogName()), "none");
    }
    bool open(int card) const { return level->arrImg[card]->isVisible(); }
    // How strongly a flash shows card i's picture at its place (0: not at all).
    int flashOn(int card) const {
        const std::string face = "26/26_" + std::to_string(level->arrValue[card]) + ".png";
        int shown = 0;
        for (eng::Node* n : h.findAll("Sprite")) {
            auto* s = static_cast<eng::Sprite*>(n);
            if (std::find(std::begin(level->arrImg), std::end(level->arrImg), s) !=
                std::end(level->arrImg))
                continue;
            if (s->isVisible() && s->getImagePath() == face &&
                s->getPosition() == S026::getPosCard(card))
                shown = std::max(shown, static_cast<int>(s->getOpacity()));
        }
        return shown;
    }
    int openCount() const {
        int n = 0;
        for (int i = 0; i < 28; ++i) n += open(i);
        return n;
    }

    GameHarness h;
    S026* level = nullptr;
};

TEST_F(Level26Test, TheDealHasFourteenPairsAndFindingThemAllWithoutAMissWins) {
    for (int p = 0; p < 14; ++p) ASSERT_EQ(cardsOf(p).size(), 2u) << p;
    for (int p = 0; p < 14; ++p) {
        EXPECT_FALSE(won(h));
        openPair(p);
        EXPECT_EQ(openCount(), 2 * (p + 1));
    }
    EXPECT_EQ(clicks(h), 28);
    expectWonAndInert(h, "S026", [&] {
        tapCard(0);
        tapCard(27);
        EXPECT_EQ(openCount(), 28);
    });
}

TEST_F(Level26Test, AMissOnTheLastCardClosesEveryOpenCardAndOnlyFlashesTheWrongOne) {
    const int wrong = 27;  // the 28th card
    const int missed = level->arrValue[wrong];
    const int first = (missed + 1) % 14;  // the pair left open at the miss
    for (int p = 0; p < 14; ++p) {
        if (p != missed && p != first) openPair(p);
    }
    tapCard(cardsOf(first)[0]);
    ASSERT_EQ(openCount(), 25);
    tapCard(wrong);
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(level->varSelect, -1);
    EXPECT_FALSE(won(h));
    eng::Sprite* flash = level->spriteShow;
    EXPECT_EQ(flash->getImagePath(), "26/26_" + std::to_string(missed) + ".png");
    EXPECT_EQ(flash->getPosition(), S026::getPosCard(wrong));
    h.wait(0.25);
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_FALSE(open(wrong));
    h.wait(0.8);
    EXPECT_EQ(flash->getOpacity(), 0);
    // No new deal: the same pairs play on and still win.
    EXPECT_EQ(level->arrValue[wrong], missed);
    for (int p = 0; p < 14; ++p) openPair(p);
    EXPECT_TRUE(won(h));
}

TEST_F(Level26Test, TwoMissesWithinASecondEachFlashTheirOwnCardForTheWholeSecond) {
    const int firstMiss = cardsOf(1)[0], secondMiss = cardsOf(3)[0];
    tapCard(cardsOf(0)[0]);
    tapCard(firstMiss);  // miss; each tap takes two frames
    tapCard(cardsOf(2)[0]);
    tapCard(secondMiss);  // miss, 0.1 s after the first
    h.wait(0.4);          // 0.55 s after the first miss
    EXPECT_EQ(flashOn(firstMiss), 255);
    EXPECT_EQ(flashOn(secondMiss), 255);
    h.wait(0.35);  // the first flash fades out; the second is held
    EXPECT_LT(flashOn(firstMiss), 255);
    EXPECT_EQ(flashOn(secondMiss), 255);
    h.wait(0.3);  // both over
    EXPECT_EQ(flashOn(firstMiss), 0);
    EXPECT_EQ(flashOn(secondMiss), 0);
    EXPECT_EQ(openCount(), 0);
}

TEST_F(Level26Test, TappingAnOpenCardOnlyClicks) {
    std::vector<int> a = cardsOf(3);
    tapCard(a[0]);
    tapCard(a[0]);  // the first card of the pair again
    EXPECT_EQ(level->varSelect, a[0]);
    EXPECT_EQ(openCount(), 1);
    tapCard(a[1]);
    tapCard(a[0]);  // a found pair
    EXPECT_EQ(level->varSelect, -1);
    EXPECT_EQ(openCount(), 2);
    EXPECT_EQ(clicks(h), 4);
}

TEST_F(Level26Test, TheBoughtHintOpensSixPairsAndALaterMissClosesThemAgain) {
    const int keep = cardsOf(9)[0];
    tapCard(keep);  // a first card with a picture of 6 or more
    buyHint();
    for (int i = 0; i < 28; ++i) EXPECT_EQ(open(i), level->arrValue[i] < 6) << "card " << i;
    EXPECT_EQ(openCount(), 12);
    EXPECT_EQ(level->varSelect, keep);  // closed, yet still the first card

    // Tapped again it opens as the first card; it is not its own pair.
    tapCard(keep);
    EXPECT_TRUE(open(keep));
    EXPECT_EQ(level->varSelect, keep);
    tapCard(cardsOf(9)[1]);
    EXPECT_EQ(openCount(), 14);
    EXPECT_EQ(level->varSelect, -1);

    // A miss closes the hinted pairs too.
    tapCard(cardsOf(10)[0]);
    tapCard(cardsOf(11)[0]);
    EXPECT_EQ(openCount(), 0);
}

// The hint closes a first card of picture 6 or more; its partner tapped
// next makes the pair, and both stay open, or the last card could only
// ever open as a lone first card and the level would never be won.
TEST_F(Level26Test, AFirstCardClosedByTheHintOpensWithItsPartnerAndTheGameStillWins) {
    const std::vector<int> nine = cardsOf(9);
    tapCard(nine[0]);
    buyHint();
    ASSERT_FALSE(open(nine[0]));
    ASSERT_EQ(level->varSelect, nine[0]);
    tapCard(nine[1]);
    EXPECT_TRUE(open(nine[0]));
    EXPECT_TRUE(open(nine[1]));
    EXPECT_EQ(level->varSelect, -1);
    EXPECT_EQ(openCount(), 14);
    for (int p = 6; p < 14; ++p) {
        if (p != 9) openPair(p);
    }
    EXPECT_TRUE(won(h));
}

TEST_F(Level26Test, TheHintClosesPairsFoundAboveFiveAndTheGameWinsOnFromThere) {
    for (int p = 6; p < 14; ++p) openPair(p);
    buyHint();
    EXPECT_EQ(openCount(), 12);
    EXPECT_FALSE(won(h));
    for (int p = 6; p < 14; ++p) openPair(p);
    EXPECT_TRUE(won(h));
}

}  // namespace
