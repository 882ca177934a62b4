// Level 16.
#pragma once

#include "frame/LevelShell.h"

class S016 : public FrameOf<S016, LevelShell> {
public:
    const char* className() const override { return "S016"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
