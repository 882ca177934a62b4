// The four-digit lock under a riddle picture (levels 12 and 14): each box
// tap clicks and steps its digit; the level is won once the boxes read the
// answer. Each level builds its own picture and boxes.
#pragma once

#include "frame/LevelShell.h"

class FourDigitLock : public LevelShell {
public:
    int arrAnswer[4] = {};
    eng::Label* arrLabel[4] = {};
    eng::MenuItem* arrItems[4] = {};

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    virtual void initGamePlay() = 0;
};
