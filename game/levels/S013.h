// Level 13: the letter boxes of level 9 with five boxes; the note shows a
// chemical formula. Its back key leaves for the home screen.
#pragma once

#include "levels/shared/LockLevel.h"

class S013 : public FrameOf<S013, LockLevel> {
public:
    const char* className() const override { return "S013"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void onKeyReleased(eng::KeyCode key) override;
};
