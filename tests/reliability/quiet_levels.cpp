// Levels 8 and 27 write debug lines on every tile check and every touch of
// a block (thousands in one long session); they go to the log only with
// verbose logging on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

// Plays a tile of level 8 and drags a block of level 27; returns the log.
std::vector<std::string> playBoth() {
    LogCapture log;
    {
        GameHarness h;
        h.launchAtLevel(8);
        h.tap(291 + 166, 620 + 166 * 3);  // the tile beside the gap slides
        h.wait(1.5);                      // and the board is checked
        ControlData::sendLevel(27);
        EXPECT_TRUE(h.waitUntilBuilt("S027"));
        h.down(0, 240, 620);
        h.move(0, 240 + 60, 620);
        h.up(0, 240 + 60, 620);
        h.wait(0.2);
    }
    return log.lines;
}

int debugLines(const std::vector<std::string>& lines) {
    int n = 0;
    for (const auto& l : lines)
        n += l.rfind("LOG DATA", 0) == 0 || l.rfind("DDDD", 0) == 0 ||
             l.rfind("Not is Matrix", 0) == 0;
    return n;
}

TEST(QuietLevels, DebugLinesOnlyWhenVerbose) {
    EXPECT_EQ(debugLines(playBoth()), 0);
    eng::setVerbose(true);
    const int loud = debugLines(playBoth());
    eng::setVerbose(false);
    EXPECT_GT(loud, 10);
}

// Taps every button of the level once (its pieces, its rings, the header's
// bar), touches each of its sprites, and opens the pause menu with the
// level grid; returns the log.
std::vector<std::string> playAround(int level) {
    LogCapture log;
    GameHarness h;
    h.launchAtLevel(level);
    std::vector<eng::Vec2> points;
    for (const char* kind : {"MenuItem", "Sprite"})
        for (eng::Node* n : h.findAll(kind))
            if (n->getParent())
                points.push_back(n->getParent()->convertToWorldSpace(n->getPosition()) -
                                 AppDelegate::screenOffset);
    for (const eng::Vec2& p : points) {
        if (GameHarness::sceneName() != GameHarness::levelSceneName(level)) break;
        // Only the puzzle: the bar's buttons would leave the level.
        if (p.y > 1560) continue;
        h.drag(p, p + eng::Vec2(170, 0), 2);
        h.tap(p.x, p.y);
        h.wait(0.4);
    }
    h.launchAtLevel(level);
    h.back();
    h.wait(0.2);
    return log.lines;
}

// Every start, every level and the pause menu: nothing in the log but what
// a player should read, unless --verbose asks for the debug lines.
TEST(QuietLevels, NoDebugLinesWhilePlayingUnlessVerbose) {
    for (int level : {20, 23, 24, 25, 28}) {
        std::vector<std::string> quiet = playAround(level);
        std::string all;
        for (const auto& l : quiet) all += l + "\n";
        EXPECT_TRUE(quiet.empty()) << "level " << level << ":\n" << all;
        eng::setVerbose(true);
        const std::size_t loud = playAround(level).size();
        eng::setVerbose(false);
        EXPECT_GT(loud, 1u) << "level " << level;
    }
}

}  // namespace
