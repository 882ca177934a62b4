// Level 6: set the four digit buttons to the sum of the two rows,
// 1234 + 7515.
#pragma once

#include "frame/LevelShell.h"

class S006 : public FrameOf<S006, LevelShell> {
public:
    const char* className() const override { return "S006"; }

    eng::Label* arrLabel[4] = {};

    void buttonRef(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
