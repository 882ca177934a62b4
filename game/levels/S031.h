// Level 31, the last: a five-digit lock under the text "?2859"; only the
// first digit has to be found.
#pragma once

#include "levels/shared/LockLevel.h"

class S031 : public FrameOf<S031, LockLevel> {
public:
    const char* className() const override { return "S031"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
