// Level 14: the four-digit lock of level 12 with a second riddle (numbers
// of legs).
#pragma once

#include "levels/shared/LockLevel.h"

class S014 : public FrameOf<S014, LockLevel> {
public:
    const char* className() const override { return "S014"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
