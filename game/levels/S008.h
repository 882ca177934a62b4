// Level 8.
#pragma once

#include "frame/LevelShell.h"

class S008 : public FrameOf<S008, LevelShell> {
public:
    const char* className() const override { return "S008"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
