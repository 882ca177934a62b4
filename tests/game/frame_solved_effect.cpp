// The moment of success between a win and the complete screen: stars and a
// lit frame that fade out, with nothing of the level changed.
#include <gtest/gtest.h>

#include <vector>

#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace {

std::vector<eng::Sprite*> stars(GameHarness& h) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* n : h.findAll("Sprite")) {
        auto* s = static_cast<eng::Sprite*>(n);
        if (s->getImagePath() == "img/img_star.png") out.push_back(s);
    }
    return out;
}

TEST(SolvedEffect, StarsBurstAndFadeBeforeTheCompleteScreen) {
    GameHarness h;
    h.launchAtLevel(5);
    EXPECT_TRUE(stars(h).empty());
    const std::size_t sprites = h.findAll("Sprite").size();
    h.tap(540, 600);  // 2 + 6 = 8: the win
    auto* level = h.layer<LevelShell>();
    ASSERT_TRUE(level && level->isBusy && level->isDone);
    h.wait(0.2);
    auto burst = stars(h);
    ASSERT_EQ(burst.size(), 12u);
    // Two more kinds of node only: the stars and the lit frame over the puzzle.
    EXPECT_EQ(h.findAll("Sprite").size(), sprites + 13);
    for (eng::Sprite* s : burst) EXPECT_GT(s->getOpacity(), 0);
    const eng::Vec2 early = burst[0]->getPosition();
    h.wait(0.7);
    EXPECT_EQ(h.sceneName(), "S005");
    for (eng::Sprite* s : stars(h)) EXPECT_EQ(s->getOpacity(), 0);
    EXPECT_GT(stars(h)[0]->getPosition().distance(eng::Vec2(540, 900)),
              early.distance(eng::Vec2(540, 900)));
    EXPECT_TRUE(level->isBusy && level->isDone);
    h.wait(0.8);
    EXPECT_TRUE(h.waitUntilBuilt("SceneEnd"));
}

}  // namespace
