// Level 15.
#pragma once

#include "frame/LevelShell.h"

class S015 : public FrameOf<S015, LevelShell> {
public:
    const char* className() const override { return "S015"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
