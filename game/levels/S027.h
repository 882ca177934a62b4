// Level 27.
#pragma once

#include "frame/LevelShell.h"

class S027 : public FrameOf<S027, LevelShell> {
public:
    const char* className() const override { return "S027"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
