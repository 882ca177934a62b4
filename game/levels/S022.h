// Level 22: a three-digit lock; the note paper shows the bottles to count.
#pragma once

#include "levels/shared/NotePaperLevel.h"

class S022 : public FrameOf<S022, NotePaperLevel> {
public:
    const char* className() const override { return "S022"; }

    int arrAnswer[3] = {};
    eng::Label* arrLabel[3] = {};
    eng::MenuItem* arrItems[3] = {};

    void buttonPlay(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
