// Level 31, the last: a five-digit lock under the text "?2859"; only the
// first digit has to be found.
#pragma once

#include "frame/LevelShell.h"

class S031 : public FrameOf<S031, LevelShell> {
public:
    const char* className() const override { return "S031"; }

    int numItem = 0;
    int arrAnswer[5] = {};
    eng::Label* arrLabel[5] = {};
    eng::MenuItem* arrItems[5] = {};

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
