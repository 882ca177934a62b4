// Level 14: the four-digit lock of level 12 with a second riddle (numbers
// of legs).
#pragma once

#include "frame/LevelShell.h"

class S014 : public FrameOf<S014, LevelShell> {
public:
    const char* className() const override { return "S014"; }

    int arrAnswer[4] = {};
    eng::Label* arrLabel[4] = {};
    eng::MenuItem* arrItems[4] = {};

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
