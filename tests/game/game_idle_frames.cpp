// Frames with work on still screens: the loops sleep through the others, so
// a screen that waits for a tap wakes only for its 0.1 s update tick, while
// an animation still gets every frame.
#include <functional>

#include "screens_steps.h"

using namespace screens;

namespace {

// Frames that had work over ten seconds (400 frames) of each screen.
std::uint64_t busyOver10s(GameHarness& h) {
    const std::uint64_t before = eng::Director::getInstance()->getBusyFrameCount();
    h.wait(10);
    return eng::Director::getInstance()->getBusyFrameCount() - before;
}

TEST(FramesIdle, StillScreensWakeTenTimesASecondAndAnimationsEveryFrame) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> reach;
        std::uint64_t least, most;
    };
    const Case cases[] = {
        {"home", [](GameHarness& h) { h.launch(), h.wait(2); }, 90, 100},
        {"level 6 waiting",
         [](GameHarness& h) {
             h.launchAtLevel(6);
             h.wait(1);
         },
         90, 100},
        {"its pause menu, the level grid dragged and at rest",
         [](GameHarness& h) {
             h.launchAtLevel(6);
             h.wait(1);
             h.back();
             h.wait(0.5);
             const auto grids = h.findAll("ScrollView");
             ASSERT_EQ(grids.size(), 1u);
             auto* grid = static_cast<eng::ScrollView*>(grids[0]);
             const eng::Vec2 before = grid->getContentOffset();
             h.drag({800, 1000}, {300, 1000});
             h.wait(3);
             EXPECT_NE(grid->getContentOffset(), before);
         },
         90, 100},
        {"the level complete screen's light",
         [](GameHarness& h) {
             h.launchAtLevel(1);
             winRunningLevel(h);
             waitBoxOpen(h);
         },
         400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        c.reach(h);
        const std::uint64_t busy = busyOver10s(h);
        EXPECT_GE(busy, c.least);
        EXPECT_LE(busy, c.most);
    }
}

}  // namespace
