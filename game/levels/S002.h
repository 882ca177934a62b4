// Level 2.
#pragma once

#include "frame/LevelShell.h"

class S002 : public FrameOf<S002, LevelShell> {
public:
    const char* className() const override { return "S002"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
