// Level 23.
#pragma once

#include "frame/LevelShell.h"

class S023 : public FrameOf<S023, LevelShell> {
public:
    const char* className() const override { return "S023"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
