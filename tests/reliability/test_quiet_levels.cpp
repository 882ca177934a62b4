// Levels 8 and 27 write debug lines on every tile check and every touch of
// a block (thousands in one long session); they go to the log only with
// verbose logging on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
