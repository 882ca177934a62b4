// Level 17: six pictures in reverse order; drag one onto another to
// exchange them until picture n stands in slot n.
#pragma once

#include "frame/LevelShell.h"

class S017 : public FrameOf<S017, LevelShell> {
public:
    const char* className() const override { return "S017"; }

    int varTouchId = -1;  // the dragging touch; -1 when no drag runs
    int numItem = 6;
    int varSelect = 0;            // the slot whose picture is dragged
    eng::Sprite* arrImg[6] = {};  // by slot; the tag is the picture shown

    static eng::Vec2 getPosImg(int i);
    void swapTowImg(int a, int b);
    void swapTowImgMove(int a, int b);
    void isWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;

private:
    void glideBack();
};
