#include "levels/S025.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

namespace {
std::string number(int tag) {
    return spatial::imageName("25/25_0%d.png", tag + 1);
}
}  // namespace

eng::Vec2 S025::getPosCell(int i) {
    return eng::Vec2(340 + 200 * (i % 3), 1020 - 200 * (i / 3));
}

void S025::initGames() {
    numItem = 9;
    varSelect = -1;
    backdrop::add(this, 0, eng::Vec2(540, 920));
    ControlData::createSprite(this, &spriteSelect, "25/img_sel.png", eng::Vec2(0, 0), 4);
    spriteSelect->setVisible(false);
    for (int i = 0; i < numItem; ++i) {
        ControlData::createSprite(this, &arrSprite[i], number(i), getPosCell(i), 2);
        arrSprite[i]->setTag(i);
    }
    eng::Label* sum = nullptr;
    ControlData::createFontsTTF(this, &sum, 140, eng::Vec2(0.5f, 0.5f), eng::Vec2(900, 480), 4);
    sum->setString("15");
    sum->setColor(eng::Color3{112, 77, 42});
}

// Taps only: the touch is never claimed.
bool S025::onTouchBegan(eng::Touch& t) {
    if (isDone || !touchReachesPuzzle()) return false;
    int hit = spatial::firstHit(arrSprite, numItem, spatial::scenePoint(*this, t));
    if (hit < 0) return false;
    ControlAudio::runSoundButtonNumber();
    if (varSelect == -1) {
        varSelect = hit;
        spriteSelect->setVisible(true);
        // The cell itself: its number may still be gliding in from a swap.
        spriteSelect->setPosition(getPosCell(hit));
    } else if (varSelect != hit) {
        swapTowMove(varSelect, hit);
        varSelect = -1;
        spriteSelect->setVisible(false);
        isCheckWin();
    }
    return false;
}

// The numbers glide across and every sprite ends in its own cell, also when
// a swap catches a sprite still gliding from the one before.
void S025::swapTowMove(int a, int b) {
    spatial::swapPicturesGliding(arrSprite[a], arrSprite[b], number, getPosCell(a), getPosCell(b),
                                 0.2f);
    spriteSelect->setVisible(false);
}

// The bottom row, the right column and the second diagonal are not tested.
void S025::isCheckWin() {
    auto v = [this](int i) { return arrSprite[i]->getTag() + 1; };
    const int sums[5] = {v(0) + v(1) + v(2), v(0) + v(3) + v(6), v(0) + v(4) + v(8),
                         v(1) + v(4) + v(7), v(3) + v(4) + v(5)};
    eng::logDebug("%d %d %d %d %d", sums[0], sums[1], sums[2], sums[3], sums[4]);
    for (int s : sums) {
        if (s != 15) return;
    }
    isDone = true;
    sendNextLevel();
}
