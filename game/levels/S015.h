// Level 15: nine letter boxes in two rows spell the compound word of the
// two pictures.
#pragma once

#include "levels/shared/LetterLock.h"

class S015 : public FrameOf<S015, LetterLock<9>> {
public:
    const char* className() const override { return "S015"; }

    int numLetter = 0;
    eng::Vec2 arrPoint[9];

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
