// Level 22.
#pragma once

#include "frame/LevelShell.h"

class S022 : public FrameOf<S022, LevelShell> {
public:
    const char* className() const override { return "S022"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
