// Steps shared by the tests of levels 1, 2, 4, 5, 7, 8, 10, 11 and 16.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace lampsplay {

inline constexpr const char* kPass = "effect raw/pass.mp3";
inline constexpr const char* kNumber = "effect raw/button_number.mp3";

inline int countAudio(GameHarness& h, const std::string& line) {
    const auto& r = h.audio().requests();
    return static_cast<int>(std::count(r.begin(), r.end(), line));
}

inline void tap(GameHarness& h, eng::Vec2 p) {
    h.tap(p.x, p.y);
}

// Right after the winning step: the level is locked, the pass sound has
// played once, and the level complete screen replaces the level about a
// second later.
inline void expectWonThenEnd(GameHarness& h, const char* level) {
    auto* shell = h.layer<LevelShell>();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isBusy);
    EXPECT_TRUE(shell->isDone);
    EXPECT_EQ(countAudio(h, kPass), 1);
    h.wait(0.6);
    EXPECT_EQ(h.sceneName(), level);
    h.wait(0.6);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
    EXPECT_EQ(countAudio(h, kPass), 1);
}

}  // namespace lampsplay
