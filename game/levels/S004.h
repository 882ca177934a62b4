// Level 4: under the number 125, light lamps 1, 2 and 5 of a row of five.
#pragma once

#include "frame/LevelShell.h"

class S004 : public FrameOf<S004, LevelShell> {
public:
    const char* className() const override { return "S004"; }

    eng::Sprite* arrLight[5] = {};  // lit lamps from the left; on = visible

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
};
