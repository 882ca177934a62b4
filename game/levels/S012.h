// Level 12: a four-digit lock under a picture riddle (the order of the
// coloured dots).
#pragma once

#include "frame/LevelShell.h"

class S012 : public FrameOf<S012, LevelShell> {
public:
    const char* className() const override { return "S012"; }

    int arrAnswer[4] = {};
    eng::Label* arrLabel[4] = {};
    eng::MenuItem* arrItems[4] = {};

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
