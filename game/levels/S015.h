// Level 15: nine letter boxes in two rows spell the compound word of the
// two pictures.
#pragma once

#include "levels/shared/LockLevel.h"

class S015 : public FrameOf<S015, LockLevel> {
public:
    const char* className() const override { return "S015"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
