// Level 18: six letter boxes under a picture riddle; the answer is a food.
#pragma once

#include "levels/shared/LockLevel.h"

class S018 : public FrameOf<S018, LockLevel> {
public:
    const char* className() const override { return "S018"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
