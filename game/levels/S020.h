// Level 20.
#pragma once

#include "frame/LevelShell.h"

class S020 : public FrameOf<S020, LevelShell> {
public:
    const char* className() const override { return "S020"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
