// Level 11: switch six lights on in one fixed order (3, 6, 2, 5, 1, 4 from
// the left); a wrong tap switches them all off.
#pragma once

#include "frame/LevelShell.h"

class S011 : public FrameOf<S011, LevelShell> {
public:
    const char* className() const override { return "S011"; }

    int varStep = 0;                // lights of the order already on
    int arrOrder[6] = {};           // light numbers from 0 at the left
    eng::Sprite* arrLight[6] = {};  // lit lights by light number

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
    void resetAll();
};
