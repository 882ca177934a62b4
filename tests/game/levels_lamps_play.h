// Steps shared by the tests of levels 1, 2, 4, 5, 7, 8, 10, 11 and 16.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/LevelShell.h"
#include "support/GameHarness.h"
#include "support/Steps.h"

namespace lampsplay {

inline constexpr const char* kPass = "effect raw/pass.mp3";
inline constexpr const char* kNumber = "effect raw/button_number.mp3";

using steps::countAudio;

inline void tap(GameHarness& h, eng::Vec2 p) {
    h.tap(p.x, p.y);
}

// Soon after the winning step: the level is locked, the pass sound has
// played once, and the level complete screen follows (a second after the win).
inline void expectWonThenEnd(GameHarness& h, const char* level) {
    ASSERT_EQ(h.sceneName(), level);
    auto* shell = h.layer<LevelShell>();
    EXPECT_TRUE(shell->isBusy);
    EXPECT_TRUE(shell->isDone);
    EXPECT_EQ(countAudio(h, kPass), 1);
    h.wait(1.2);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
    EXPECT_EQ(countAudio(h, kPass), 1);
}

}  // namespace lampsplay
