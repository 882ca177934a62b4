// Level 9.
#pragma once

#include "frame/LevelShell.h"

class S009 : public FrameOf<S009, LevelShell> {
public:
    const char* className() const override { return "S009"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
