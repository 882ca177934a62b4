// Level 9: three letter boxes and a paper note with a number riddle; the
// answer is written in English.
#pragma once

#include "levels/shared/NotePaper.h"

class S009 : public FrameOf<S009, NotePaperLevel> {
public:
    const char* className() const override { return "S009"; }

    eng::Label* arrLabel[3] = {};
    int arrAnswer[3] = {};
    eng::Sprite* spritePaper = nullptr;

    void buttonGames(eng::MenuItem* item);
    void buttonPaper(eng::MenuItem* item);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    eng::Sprite* notePaper() const override { return spritePaper; }
    void onKeyReleased(eng::KeyCode key) override;
};
