// Level 18.
#pragma once

#include "frame/LevelShell.h"

class S018 : public FrameOf<S018, LevelShell> {
public:
    const char* className() const override { return "S018"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
