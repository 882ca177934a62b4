// Level 22: a three-digit lock; the note paper shows the bottles to count.
#pragma once

#include "levels/shared/LockLevel.h"

class S022 : public FrameOf<S022, LockLevel> {
public:
    const char* className() const override { return "S022"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
