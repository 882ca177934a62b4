// Level 6: set the four digit buttons to the sum of the two rows,
// 1234 + 7515.
#pragma once

#include "levels/shared/LockLevel.h"

class S006 : public FrameOf<S006, LockLevel> {
public:
    const char* className() const override { return "S006"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
