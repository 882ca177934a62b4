// Level 14.
#pragma once

#include "frame/LevelShell.h"

class S014 : public FrameOf<S014, LevelShell> {
public:
    const char* className() const override { return "S014"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
