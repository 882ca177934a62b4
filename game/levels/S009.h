// Level 9: three letter boxes and a paper note with a number riddle; the
// answer is written in English.
#pragma once

#include "levels/shared/LockLevel.h"

class S009 : public FrameOf<S009, LockLevel> {
public:
    const char* className() const override { return "S009"; }

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void onKeyReleased(eng::KeyCode key) override;
};
