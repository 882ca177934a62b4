// Level 29: the note-paper lock of level 22 with nine digits in a 3 x 3
// grid, read from the shirt numbers on the note.
#pragma once

#include "levels/shared/NotePaperLevel.h"

class S029 : public FrameOf<S029, NotePaperLevel> {
public:
    const char* className() const override { return "S029"; }

    int numItem = 0;
    int arrAnswer[9] = {};
    eng::Label* arrLabel[9] = {};
    eng::MenuItem* arrItems[9] = {};

    void buttonPlay(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
