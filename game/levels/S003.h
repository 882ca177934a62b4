// Level 3: a three-digit lock; the code is the number of sides of the
// three polygons in the picture.
#pragma once

#include "frame/LevelShell.h"

class S003 : public FrameOf<S003, LevelShell> {
public:
    const char* className() const override { return "S003"; }

    int arrAnswer[3] = {};
    eng::Label* arrLabel[3] = {};
    eng::MenuItem* arrButton[3] = {};

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
