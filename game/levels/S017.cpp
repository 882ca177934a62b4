/*
 * Six pictures start in reverse order and are dragged onto one another until each slot shows its
 * own. The sprites keep their slots in arrImg; an exchange changes which picture each one shows,
 * so the win test needs only the tags. One touch drives a drag: its id is stored at the start, and
 * later events with another id are ignored. A drop on another picture exchanges and tests, and a
 * drop elsewhere glides back.
 */
#include "levels/S017.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

namespace {
std::string picture(int n) {
    return spatial::imageName("17/17_%d.png", n);
}
}  // namespace

eng::Vec2 S017::getPosImg(int i) {
    return eng::Vec2(140 + 160 * i, 960);
}

void S017::initGames() {
    varTouchId = -1;
    numItem = 6;
    backdrop::add(this, 0);
    for (int i = 0; i < numItem; ++i) {
        ControlData::createSprite(this, "17/17_bg.png", getPosImg(i), 2);
        ControlData::createSprite(this, &arrImg[i], picture(i), getPosImg(i), 4);
        arrImg[i]->setTag(i);
    }
    // Pairs slot i with slot 5 - i, which gives 5, 4, 3, 2, 1, 0, so no picture starts in its own
    // slot.
    swapTowImg(0, 5);
    swapTowImg(1, 4);
    swapTowImg(2, 3);
}

void S017::swapTowImg(int a, int b) {
    spatial::swapPictures(arrImg[a], arrImg[b], picture);
}

// The dragged picture is where the finger left it; both glide into their
// new slots from where they are shown.
void S017::swapTowImgMove(int a, int b) {
    spatial::swapPicturesGliding(arrImg[a], arrImg[b], picture, getPosImg(a), getPosImg(b), 0.3f);
}

void S017::isWin() {
    for (int i = 0; i < numItem; ++i) {
        if (arrImg[i]->getTag() != i) return;
    }
    isDone = true;
    sendNextLevel();
}

bool S017::onTouchBegan(eng::Touch& t) {
    if (!touchReachesPuzzle()) return false;
    if (varTouchId != -1) return false;
    int slot = spatial::firstHit(arrImg, numItem, spatial::scenePoint(*this, t));
    if (slot < 0) return false;
    ControlAudio::runSoundButtonNumber();
    varSelect = slot;
    varTouchId = t.getId();
    return true;
}

void S017::onTouchMoved(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    arrImg[varSelect]->setPosition(spatial::scenePoint(*this, t));
}

void S017::onTouchEnded(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
    // The dragged picture itself lies under the finger, so the hit test is told its slot.
    int slot = spatial::firstHit(arrImg, numItem, spatial::scenePoint(*this, t), varSelect);
    if (slot >= 0) {
        swapTowImgMove(varSelect, slot);
        isWin();
        return;
    }
    glideBack();
}

// A drag that the system takes away ends like a drop on nothing.
void S017::onTouchCancelled(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
    glideBack();
}

void S017::glideBack() {
    // varSelect still names the slot here, as ending a drag clears only varTouchId.
    arrImg[varSelect]->runAction(eng::MoveTo::create(0.2f, getPosImg(varSelect)));
}
