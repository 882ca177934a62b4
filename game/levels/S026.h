// Level 26.
#pragma once

#include "frame/LevelShell.h"

class S026 : public FrameOf<S026, LevelShell> {
public:
    const char* className() const override { return "S026"; }
    // Called by the header when the bought hint of this level is shown.
    void getHintsItem() {}

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
