// Level 19.
#pragma once

#include "frame/LevelShell.h"

class S019 : public FrameOf<S019, LevelShell> {
public:
    const char* className() const override { return "S019"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
