// Level 7.
#pragma once

#include "frame/LevelShell.h"

class S007 : public FrameOf<S007, LevelShell> {
public:
    const char* className() const override { return "S007"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
