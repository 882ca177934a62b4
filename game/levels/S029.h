// Level 29: the note-paper lock of level 22 with nine digits in a 3 x 3
// grid, read from the shirt numbers on the note.
#pragma once

#include "levels/shared/LockLevel.h"

class S029 : public FrameOf<S029, LockLevel> {
public:
    const char* className() const override { return "S029"; }

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
