// Level 28: two rings that touch in the middle, four coloured tokens on
// each; a tap turns a ring a quarter turn clockwise. The place where the
// rings touch is shared and shows the token of the ring that turned last.
#pragma once

#include "frame/LevelShell.h"

class S028 : public FrameOf<S028, LevelShell> {
public:
    const char* className() const override { return "S028"; }

    // Places: 0 top, 1 right, 2 bottom, 3 left. Ring 0 is the left one;
    // its place 1 and place 3 of ring 1 are the shared place.
    eng::MenuItem* arrItems[2] = {};
    eng::Vec2 arrPos[4];                // the places in a ring's own space
    eng::Sprite* arrSprite[2][4] = {};  // token sprites, children of their ring
    int arrIndex[2][4] = {};            // the token sprite standing at each place
    int arrValue[2][4] = {};            // the colour at each place
    int arrMatrixWin[2][4] = {};        // the colour wanted at each place
    int varSelect = 0;                  // the ring being turned
    bool isRotate = false;              // a turn is running

    void changeRotated();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
};
