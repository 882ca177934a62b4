// Level 1: drag the knob along the slide bar to unlock the box.
#pragma once

#include "frame/LevelShell.h"

class S001 : public FrameOf<S001, LevelShell> {
public:
    const char* className() const override { return "S001"; }

    int varTouchId = -1;                   // the dragging touch; -1 when idle
    eng::Sprite* spriteSwipe = nullptr;    // the bar: the knob follows only inside it
    eng::Sprite* spriteBlock = nullptr;    // the knob; only its x changes
    eng::Sprite* spriteShackle = nullptr;  // the lock's shackle, which lifts on the win

    static constexpr float kStartX = 260.f;  // start, and the lowest x a drag reaches
    static constexpr float kWinX = 820.f;
    static constexpr float kReleaseMinX = 240.f;
    static constexpr float kReleaseMaxX = 840.f;

protected:
    void initPuzzle() override { initGame(); }
    void initGame();

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;

    // This level's win also marks the puzzle done.
    void sendNextLevel();

private:
    bool onBar(eng::Vec2 p) const { return spriteSwipe->getBoundingBox().containsPoint(p); }
};
