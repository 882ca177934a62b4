// Level 15: nine letter boxes in two rows spell the compound word of the
// two pictures.
#pragma once

#include "frame/LevelShell.h"

class S015 : public FrameOf<S015, LevelShell> {
public:
    const char* className() const override { return "S015"; }

    int numLetter = 0;
    eng::Vec2 arrPoint[9];
    eng::Label* arrLabel[9] = {};
    int arrAnswer[9] = {};

    void buttonGames(eng::MenuItem* item);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
