// Level 16: the matchstick sum 28 + 63 = 82; take away two sticks to make it
// true (29 + 63 = 92). Any other pair puts the sticks back.
#pragma once

#include "frame/LevelShell.h"

class S016 : public FrameOf<S016, LevelShell> {
public:
    const char* className() const override { return "S016"; }

    eng::Vec2 arrSegment[7];  // stick places of a digit, from its centre
    int arrRotation[7] = {};
    eng::Vec2 arrDigit[6];  // digit centres
    int numStick = 42;      // stick i: digit i / 7, place i % 7
    int varRemove = 0;      // sticks taken in this try
    eng::MenuItem* arrItems[42] = {};
    bool arrVisibleBegin[42] = {};

    static constexpr int kMissing[7] = {3, 6, 18, 24, 26, 38, 41};  // not in the start picture
    static constexpr int kSolution[2] = {12, 33};                   // lower left of both 8s

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
    void resetGame();
};
