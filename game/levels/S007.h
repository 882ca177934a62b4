// Level 7: the lamp pattern of level 2 on twelve lamps (four columns, three
// rows). Entering it also asks for the banner ad.
#pragma once

#include <cstdint>

#include "frame/LevelShell.h"

class S007 : public FrameOf<S007, LevelShell> {
public:
    const char* className() const override { return "S007"; }

    eng::Sprite* arrBall[12] = {};  // lit lamps by cell; on = visible

    // Cell i: column i % 4, row i / 4 from the bottom.
    static const uint8_t arrIsAnswer[12];
    static eng::Vec2 getPConvert(int i);

protected:
    void initPuzzle() override { initGames(); }
    void afterBuild() override;
    void initGames();
    void buttonGame(eng::MenuItem* item);
    bool isWin();
};
