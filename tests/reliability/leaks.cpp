// Scene churn: after every screen and level has been shown and left, and the
// unused textures purged, the live nodes and textures are back to where
// they were. LeakSanitizer (in the sanitizer build) checks the rest at exit.
#include <gtest/gtest.h>

#include <vector>

#include "Invariants.h"
#include "core/ControlData.h"
#include "support/GameHarness.h"

TEST(Leaks, ThousandSceneReplacementsReturnToTheSameLiveCounts) {
    GameHarness h;
    h.launch();
    h.wait(1);
    auto* director = eng::Director::getInstance();

    // Between two screens: an empty scene, one frame, the purge.
    auto settle = [&] {
        director->replaceScene(eng::Scene::create());
        h.frames(2);
        director->getTextureCache()->removeUnusedTextures();
        h.frames(1);
    };
    settle();
    const std::size_t nodes = eng::Node::liveCount();
    const std::size_t textures = eng::Texture::liveCount();

    const std::vector<Screen> screens = everyScreen();
    int replacements = 0;
    for (int lap = 0; replacements < 1000; ++lap) {
        for (const Screen& s : screens) {
            ControlData::varLevelPlay = 1 + lap % 31;  // the level complete screen reads it
            s.show();
            h.wait(0.6 + 0.1 * (lap % 4));  // built, and ticking a little
            ASSERT_EQ(h.sceneName(), s.name) << "lap " << lap;
            // Touch it a little too, so its actions and dialogs take part.
            h.tap(540, 960);
            h.back();
            h.wait(0.2);
            settle();
            replacements += 2;
            ASSERT_EQ(eng::Node::liveCount(), nodes) << "after " << s.name << ", lap " << lap;
            ASSERT_EQ(eng::Texture::liveCount(), textures) << "after " << s.name << ", lap " << lap;
        }
    }
    std::printf("leaks: %d replacements; %zu nodes and %zu textures alive between scenes\n",
                replacements, nodes, textures);
}
