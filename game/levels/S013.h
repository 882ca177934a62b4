// Level 13: the letter boxes of level 9 with five boxes; the note shows a
// chemical formula. Its back key leaves for the home screen.
#pragma once

#include "levels/shared/NotePaperLevel.h"

class S013 : public FrameOf<S013, NotePaperLevel> {
public:
    const char* className() const override { return "S013"; }

    eng::Label* arrLabel[5] = {};
    int arrAnswer[5] = {};

    void buttonGames(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void onKeyReleased(eng::KeyCode key) override;
};
