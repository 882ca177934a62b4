// Level 5: "[ 2 + 6 ]" over a 3 x 3 lamp grid; light only the place of the
// key 8 on a phone keypad.
#pragma once

#include "frame/LevelShell.h"

class S005 : public FrameOf<S005, LevelShell> {
public:
    const char* className() const override { return "S005"; }

    eng::Sprite* arrBall[9] = {};  // lit lamps by cell; on = visible

    // Cell i: column i % 3, row i / 3 from the bottom.
    static eng::Vec2 getPConvert(int i);
    static constexpr int kAnswerCell = 1;  // bottom middle, the key 8

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonRef(eng::MenuItem* item);
};
