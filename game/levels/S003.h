// Level 3: a three-digit lock; the code is the number of sides of the
// three polygons in the picture.
#pragma once

#include "levels/shared/LockLevel.h"

class S003 : public FrameOf<S003, LockLevel> {
public:
    const char* className() const override { return "S003"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
