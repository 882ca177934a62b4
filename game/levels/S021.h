// Level 21: drag seven pieces onto the dark square; each has its own
// target, and the level is won when, after a release, all seven lie on
// theirs.
#pragma once

#include "frame/LevelShell.h"

class S021 : public FrameOf<S021, LevelShell> {
public:
    const char* className() const override { return "S021"; }

    int numItem = 7;
    int varTouchId = -1;  // the dragging touch; -1 when no drag is in progress
    int varSelect = 0;    // the piece being dragged
    eng::Vec2 arrTarget[7];
    eng::Vec2 arrStart[7];
    eng::Rect arrRect[7];  // 60 x 60 around each target
    eng::Sprite* arrSprite[7] = {};

protected:
    void initPuzzle() override { initGames(); }
    void initGames();

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;
};
