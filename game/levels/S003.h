// Level 3.
#pragma once

#include "frame/LevelShell.h"

class S003 : public FrameOf<S003, LevelShell> {
public:
    const char* className() const override { return "S003"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
