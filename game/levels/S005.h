// Level 5.
#pragma once

#include "frame/LevelShell.h"

class S005 : public FrameOf<S005, LevelShell> {
public:
    const char* className() const override { return "S005"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
