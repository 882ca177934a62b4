// Level 30: the note-paper lock of level 22 with four digits that start at
// 1; the people to count are on the riddle picture and the note.
#pragma once

#include "levels/shared/NotePaperLevel.h"

class S030 : public FrameOf<S030, NotePaperLevel> {
public:
    const char* className() const override { return "S030"; }

    eng::Label* arrLabel[4] = {};

    void buttonRef(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    bool isCheckWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
