// Level 29.
#pragma once

#include "frame/LevelShell.h"

class S029 : public FrameOf<S029, LevelShell> {
public:
    const char* className() const override { return "S029"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
