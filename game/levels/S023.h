// Level 23: three equations on a 3 x 7 grid; exchange the nine number tiles
// two at a time until all three hold.
#pragma once

#include <string>

#include "frame/LevelShell.h"

class S023 : public FrameOf<S023, LevelShell> {
public:
    const char* className() const override { return "S023"; }

    std::string arrText[21];          // each cell's text, row by row
    eng::Vec2 arrPos[9];              // the number cells in reading order
    int arrIndex[9] = {};             // the tile standing on each number cell
    eng::MenuItem* arrItems[9] = {};  // by tile; tile i carries the digit i + 1
    int varSelect = -1;               // the tile chosen first; -1 when none

    void swapTowItemMove(int a, int b);
    void isGameWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
};
