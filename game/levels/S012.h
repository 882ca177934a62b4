// Level 12: a four-digit lock under a picture riddle (the order of the
// coloured dots).
#pragma once

#include "levels/shared/LockLevel.h"

class S012 : public FrameOf<S012, LockLevel> {
public:
    const char* className() const override { return "S012"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
