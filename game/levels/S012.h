// Level 12.
#pragma once

#include "frame/LevelShell.h"

class S012 : public FrameOf<S012, LevelShell> {
public:
    const char* className() const override { return "S012"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
