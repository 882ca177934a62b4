// Player steps and checks shared by the tests of levels 17, 19 to 21 and
// 23 to 28.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/LevelShell.h"
#include "support/GameHarness.h"
#include "support/Steps.h"

namespace spatial_play {

using steps::clicks;
using steps::effects;
using steps::passes;

inline void tap(GameHarness& h, eng::Vec2 p) {
    h.tap(p.x, p.y);
}

// A drag with a few steps in between, each a frame.
inline void drag(GameHarness& h, eng::Vec2 from, eng::Vec2 to) {
    h.drag(from, to, 4);
}

inline bool won(GameHarness& h) {
    auto* level = h.layer<LevelShell>();
    return level && level->isBusy;
}

// Right after the winning step: the level is locked and the pass sound has
// played once; `inert` then tries to play on, which must change nothing
// (checked by the caller) and make no sound; about a second after the win
// the level complete screen follows.
template <class Inert>
void expectWonAndInert(GameHarness& h, const char* level, Inert inert) {
    ASSERT_TRUE(won(h));
    EXPECT_EQ(passes(h), 1);
    int before = clicks(h);
    inert();
    EXPECT_EQ(clicks(h), before) << "a won level still plays its sound";
    EXPECT_EQ(h.sceneName(), level);
    h.wait(1.0);
    EXPECT_EQ(h.sceneName(), "SceneEnd");
    EXPECT_EQ(passes(h), 1);
}

}  // namespace spatial_play
