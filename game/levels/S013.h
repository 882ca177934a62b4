// Level 13.
#pragma once

#include "frame/LevelShell.h"

class S013 : public FrameOf<S013, LevelShell> {
public:
    const char* className() const override { return "S013"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
