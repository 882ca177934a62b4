// Level 20: eight pieces and one empty point on a figure of nine points and
// fourteen lines; a tap slides a piece along a line into the empty point.
#pragma once

#include <utility>

#include "frame/LevelShell.h"

class S020 : public FrameOf<S020, LevelShell> {
public:
    const char* className() const override { return "S020"; }

    int numPoint = 9;
    int numLine = 14;
    int varEmpty = 8;      // the point holding the empty piece
    int arrIndex[9] = {};  // the piece standing on each point
    eng::Vec2 arrPoint[9];
    std::pair<float, float> arrLine[14];  // end points of each line
    eng::Sprite* arrSprite[9] = {};       // by piece; piece 8 is the empty one
    eng::MenuItem* arrItems[9] = {};      // one invisible button per point

    bool isCanDraw(int a, int b) const;
    void swapTowItem(int a, int b);
    void isWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
};
