// Level 19: a picture of 6 x 3 tiles with neighbours exchanged in pairs;
// select a tile, then tap the one beside, above or below it to exchange
// them.
#pragma once

#include <string>

#include "frame/LevelShell.h"

class S019 : public FrameOf<S019, LevelShell> {
public:
    const char* className() const override { return "S019"; }

    int numItem = 18;
    int varSelect = -1;               // the selected place; -1 when none
    eng::Sprite* arrSprite[18] = {};  // by place; the tag is the part shown
    eng::Sprite* spriteSelect = nullptr;
    eng::Vec2 arrDirection[4];  // neighbour steps in grid units

    void swapTowStart(int a, int b);
    void swapTowMove(int a, int b);
    bool isNeighbor(int p, int q) const;
    // Column and row (row 0 at the top) of place i.
    static eng::Vec2 getConvertWithTag(int i);
    static eng::Vec2 getPosItem(int i);
    static std::string returnImgWithTag(int n);
    void isCheckWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    bool onTouchBegan(eng::Touch& t) override;

private:
    void select(int place);
};
