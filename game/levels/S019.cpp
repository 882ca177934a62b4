#include "levels/S019.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

eng::Vec2 S019::getConvertWithTag(int i) {
    return eng::Vec2(i % 6, i / 6);
}

eng::Vec2 S019::getPosItem(int i) {
    return eng::Vec2(140 + 160 * (i % 6), 1040 - 160 * (i / 6));
}

std::string S019::returnImgWithTag(int n) {
    return spatial::imageName("19/19_%d.png", n);
}

void S019::initGames() {
    numItem = 18;
    varSelect = -1;
    backdrop::add(this, 1);
    ControlData::createSprite(this, &spriteSelect, "19/19_sel.png", eng::Vec2(0, 0), 3);
    spriteSelect->setVisible(false);
    arrDirection[0] = eng::Vec2(0, 1);
    arrDirection[1] = eng::Vec2(0, -1);
    arrDirection[2] = eng::Vec2(1, 0);
    arrDirection[3] = eng::Vec2(-1, 0);
    for (int i = 0; i < numItem; ++i) {
        ControlData::createSprite(this, &arrSprite[i], returnImgWithTag(i), getPosItem(i), 2);
        arrSprite[i]->setTag(i);
    }
    for (int k = 0; k < 9; ++k) swapTowStart(2 * k, 2 * k + 1);
}

void S019::swapTowStart(int a, int b) {
    spatial::swapPictures(arrSprite[a], arrSprite[b], returnImgWithTag);
}

// Each picture glides from where the other one was shown into its new
// place; the target is the place itself, so a swap that catches a tile
// still gliding does not leave it off the grid.
void S019::swapTowMove(int a, int b) {
    varSelect = -1;
    spriteSelect->setVisible(false);
    spatial::swapPicturesGliding(arrSprite[a], arrSprite[b], returnImgWithTag, getPosItem(a),
                                 getPosItem(b), 0.2f);
}

// Compared column by column and row by row, so the end of one row is no
// neighbour of the start of the next.
bool S019::isNeighbor(int p, int q) const {
    eng::Vec2 d = getConvertWithTag(p) - getConvertWithTag(q);
    for (const eng::Vec2& step : arrDirection) {
        if (d == step) return true;
    }
    return false;
}

void S019::isCheckWin() {
    for (int i = 0; i < numItem; ++i) {
        if (arrSprite[i]->getTag() != i) return;
    }
    isDone = true;
    sendNextLevel();
}

void S019::select(int place) {
    varSelect = place;
    spriteSelect->setVisible(true);
    spriteSelect->setPosition(arrSprite[place]->getPosition());
}

// Taps only: the touch is never claimed.
bool S019::onTouchBegan(eng::Touch& t) {
    if (!touchReachesPuzzle()) return false;
    int tapped = spatial::firstHit(arrSprite, numItem, spatial::scenePoint(*this, t));
    if (tapped < 0) return false;
    ControlAudio::runSoundButtonNumber();
    int selected = varSelect;
    if (selected == -1) {
        select(tapped);
    } else if (selected == tapped) {
        // stays selected
    } else if (isNeighbor(selected, tapped)) {
        swapTowMove(selected, tapped);
        isCheckWin();
    } else {
        select(tapped);
    }
    return false;
}
