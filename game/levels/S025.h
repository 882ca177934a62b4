// Level 25: the numbers 1 to 9 on a 3 x 3 grid; exchange two at a time
// until five chosen lines each add up to 15.
#pragma once

#include "frame/LevelShell.h"

class S025 : public FrameOf<S025, LevelShell> {
public:
    const char* className() const override { return "S025"; }

    int numItem = 9;
    int varSelect = -1;  // the cell chosen first; -1 when none
    eng::Sprite* spriteSelect = nullptr;
    eng::Sprite* arrSprite[9] = {};  // by cell; the tag is the number shown minus one

    static eng::Vec2 getPosCell(int i);
    void swapTowMove(int a, int b);
    void isCheckWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    bool onTouchBegan(eng::Touch& t) override;
};
