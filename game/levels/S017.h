// Level 17.
#pragma once

#include "frame/LevelShell.h"

class S017 : public FrameOf<S017, LevelShell> {
public:
    const char* className() const override { return "S017"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
