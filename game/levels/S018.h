// Level 18: six letter boxes under a picture riddle; the answer is a food.
#pragma once

#include "frame/LevelShell.h"

class S018 : public FrameOf<S018, LevelShell> {
public:
    const char* className() const override { return "S018"; }

    eng::Label* arrLabel[6] = {};
    int arrAnswer[6] = {};

    void buttonGames(eng::MenuItem* item);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
