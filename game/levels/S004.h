// Level 4.
#pragma once

#include "frame/LevelShell.h"

class S004 : public FrameOf<S004, LevelShell> {
public:
    const char* className() const override { return "S004"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
