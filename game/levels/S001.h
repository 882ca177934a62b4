// Level 1.
#pragma once

#include "frame/LevelShell.h"

class S001 : public FrameOf<S001, LevelShell> {
public:
    const char* className() const override { return "S001"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
