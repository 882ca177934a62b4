// Level 2: light exactly the lamps of the pattern picture on a 3 x 3 grid.
#pragma once

#include <cstdint>

#include "frame/LevelShell.h"

class S002 : public FrameOf<S002, LevelShell> {
public:
    const char* className() const override { return "S002"; }

    eng::Sprite* arrBall[9] = {};  // lit lamps by cell; on = visible

    // Cell i: column i % 3, row i / 3 from the bottom.
    static const uint8_t arrIsAnswer[9];
    static eng::Vec2 getPConvert(int i);

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGame(eng::MenuItem* item);
    bool isWin();
};
