// Level 21.
#pragma once

#include "frame/LevelShell.h"

class S021 : public FrameOf<S021, LevelShell> {
public:
    const char* className() const override { return "S021"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
