#include "levels/S001.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"

void S001::initGame() {
    varTouchId = -1;
    backdrop::add(this, 1);
    // Behind the lock's body, turning on the foot of its right leg.
    ControlData::createSprite(this, &spriteShackle, "1/1_lock_shackle.png", eng::Vec2(912, 956), 1);
    spriteShackle->setAnchorPoint(eng::Vec2(114.f / 124.f, 8.f / 120.f));
    ControlData::createSprite(this, "1/1_lock_ic.png", eng::Vec2(860, 960), 1);
    ControlData::createSprite(this, &spriteSwipe, "1/1_boxswipe.png", eng::Vec2(540, 800), 3);
    ControlData::createSprite(this, &spriteBlock, "1/1_block.png", eng::Vec2(kStartX, 800), 3);
}

bool S001::onTouchBegan(eng::Touch& t) {
    if (!touchReachesPuzzle()) return false;
    eng::Vec2 p = convertToNodeSpace(t.getLocation());
    // One finger drags; a second one is ignored.
    if (varTouchId != -1) return false;
    if (!spriteBlock->getBoundingBox().containsPoint(p)) return false;
    varTouchId = t.getId();
    ControlAudio::runSoundButtonNumber();
    return true;
}

void S001::onTouchMoved(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    eng::Vec2 p = convertToNodeSpace(t.getLocation());
    if (!onBar(p)) return;
    float x = p.x;
    if (x > kWinX) {
        varTouchId = -1;
        x = kWinX;
        isDone = true;
        sendNextLevel();
    } else if (x < kStartX) {
        x = kStartX;
    }
    spriteBlock->setPositionX(x);
}

void S001::onTouchEnded(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
    eng::Vec2 p = convertToNodeSpace(t.getLocation());
    if (!onBar(p)) return;  // released off the bar: the knob stays put
    float x = p.x;
    if (x > kReleaseMaxX) {
        x = kReleaseMaxX;
    } else if (x < kReleaseMinX) {
        x = kReleaseMinX;
    }
    spriteBlock->setPositionX(x);
    if (x >= kWinX) sendNextLevel();
}

// A cancelled drag lets go of the knob where the last move left it, so the
// next touch can grab it again; it never wins.
void S001::onTouchCancelled(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
}

void S001::sendNextLevel() {
    isDone = true;
    // The lock opens: the shackle lifts out of the body and swings aside.
    spriteShackle->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.15f, eng::Vec2(912, 990)), eng::RotateBy::create(0.25f, 40.f)}));
    LevelShell::sendNextLevel();
}
