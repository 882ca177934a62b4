// Level 6.
#pragma once

#include "frame/LevelShell.h"

class S006 : public FrameOf<S006, LevelShell> {
public:
    const char* className() const override { return "S006"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
