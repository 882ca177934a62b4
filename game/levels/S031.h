// Level 31.
#pragma once

#include "frame/LevelShell.h"

class S031 : public FrameOf<S031, LevelShell> {
public:
    const char* className() const override { return "S031"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
