// Level 10.
#pragma once

#include "frame/LevelShell.h"

class S010 : public FrameOf<S010, LevelShell> {
public:
    const char* className() const override { return "S010"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
