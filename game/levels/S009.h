// Level 9: three letter boxes and a paper note with a number riddle; the
// answer is written in English.
#pragma once

#include "levels/shared/NotePaperLevel.h"

class S009 : public FrameOf<S009, NotePaperLevel> {
public:
    const char* className() const override { return "S009"; }

    eng::Label* arrLabel[3] = {};
    int arrAnswer[3] = {};

    void buttonGames(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void onKeyReleased(eng::KeyCode key) override;
};
