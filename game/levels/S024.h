// Level 24.
#pragma once

#include "frame/LevelShell.h"

class S024 : public FrameOf<S024, LevelShell> {
public:
    const char* className() const override { return "S024"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
