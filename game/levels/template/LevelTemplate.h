// The smallest level, to copy for a new one (game/README.md says how): a
// button tapped three times wins. It is not part of the game; the tests
// build it and play it, so that it keeps compiling and working.
#pragma once

#include "frame/LevelShell.h"

class LevelTemplate : public FrameOf<LevelTemplate, LevelShell> {
public:
    const char* className() const override { return "LevelTemplate"; }

    static constexpr int kTapsToWin = 3;
    int varTaps = 0;                  // taps so far
    eng::Label* labelTaps = nullptr;  // shows them

    void buttonPlay(eng::MenuItem* item);
    bool isCheckWin() const;

protected:
    void initPuzzle() override { initGamePlay(); }
    void initGamePlay();
};
