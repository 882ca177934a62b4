// Level 30.
#pragma once

#include "frame/LevelShell.h"

class S030 : public FrameOf<S030, LevelShell> {
public:
    const char* className() const override { return "S030"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
