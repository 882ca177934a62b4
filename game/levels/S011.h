// Level 11.
#pragma once

#include "frame/LevelShell.h"

class S011 : public FrameOf<S011, LevelShell> {
public:
    const char* className() const override { return "S011"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
