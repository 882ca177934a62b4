// Level 25.
#pragma once

#include "frame/LevelShell.h"

class S025 : public FrameOf<S025, LevelShell> {
public:
    const char* className() const override { return "S025"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
