// Level 28.
#pragma once

#include "frame/LevelShell.h"

class S028 : public FrameOf<S028, LevelShell> {
public:
    const char* className() const override { return "S028"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
