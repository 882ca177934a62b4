// Level 30: the note-paper lock of level 22 with four digits that start at
// 1; the people to count are on the riddle picture and the note.
#pragma once

#include "levels/shared/LockLevel.h"

class S030 : public FrameOf<S030, LockLevel> {
public:
    const char* className() const override { return "S030"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
};
