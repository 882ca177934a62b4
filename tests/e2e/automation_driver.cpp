// The driver's clock: whole frames from the start time without drift, and a
// clock moved from outside carried on from where it was put.
#include <gtest/gtest.h>

#include <cmath>

#include "support/GameHarness.h"

namespace {

TEST(GameDriverClock, FramesAddNoDriftAndAMovedClockGoesOnFromThere) {
    const double start = 1767225600.0;
    GameHarness h;
    ASSERT_TRUE(h.launch());
    const double dt = eng::Director::getInstance()->getAnimationInterval();
    ASSERT_GT(dt, 0);
    // Adding 1/40 s to a clock near 1.8e9 s a hundred thousand times would
    // round away milliseconds; counted frames stay within a microsecond.
    const long long n = 100000;
    h.frames(n);
    EXPECT_NEAR(h.host().wallClock(), start + static_cast<double>(n) * dt, 1e-6);
    EXPECT_DOUBLE_EQ(h.elapsed(), static_cast<double>(n) * dt);

    const double moved = start + 86400.0;
    h.host().setWallClock(moved);
    h.wait(1.0);
    EXPECT_NEAR(h.host().wallClock(), moved + 40 * dt, 1e-6);
    EXPECT_DOUBLE_EQ(h.elapsed(), static_cast<double>(n + 40) * dt);
}

}  // namespace
