/*
 * Seven pieces are dragged freely, and a piece counts as placed when its centre lies in the small
 * rectangle around its target. A drag belongs to the touch that began it, and other touches are
 * ignored until it ends. A release tests the whole set, so pieces may be placed in any order and
 * moved off again.
 */
#include "levels/S021.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

void S021::initGames() {
    numItem = 7;
    varTouchId = -1;
    const eng::Vec2 starts[7] = {{110, 314},  {305, 297},  {488, 344}, {668, 239},
                                 {299, 1562}, {653, 1544}, {878, 1526}};
    const eng::Vec2 targets[7] = {{332, 1068}, {368, 1032}, {700, 852}, {696, 984},
                                  {700, 612},  {452, 696},  {360, 692}};

    backdrop::add(this, 0);
    eng::ColorLayer* board = eng::ColorLayer::create(eng::Color4{91, 61, 31, 255}, 672, 672);
    board->setPosition(204, 484);
    addChild(board);
    for (int i = 0; i < numItem; ++i) {
        arrStart[i] = starts[i];
        arrTarget[i] = targets[i];
        ControlData::createSprite(this, &arrSprite[i], spatial::imageName("21/21_%d.png", i),
                                  arrStart[i], 3);
        // Target 0 at (332, 1068) takes centres from x 302 to 362 and y 1038 to 1098.
        arrRect[i] = eng::Rect(arrTarget[i].x - 30, arrTarget[i].y - 30, 60, 60);
    }
}

bool S021::onTouchBegan(eng::Touch& t) {
    if (!touchReachesPuzzle()) return false;
    eng::Vec2 p = spatial::scenePoint(*this, t);
    if (varTouchId != -1) return false;
    // Where the 320 x 320 grab boxes overlap, the lowest index wins: at the start, a touch at
    // (200, 300) lies in the boxes of pieces 0 and 1 and takes piece 0.
    for (int i = 0; i < numItem; ++i) {
        eng::Vec2 c = arrSprite[i]->getPosition();
        if (eng::Rect(c.x - 160, c.y - 160, 320, 320).containsPoint(p)) {
            ControlAudio::runSoundButtonNumber();
            varTouchId = t.getId();
            varSelect = i;
            return true;
        }
    }
    return false;
}

// The piece's centre jumps to the finger.
void S021::onTouchMoved(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    arrSprite[varSelect]->setPosition(spatial::scenePoint(*this, t));
}

// No snapping: the piece stays where it is dropped, and every release tests.
void S021::onTouchEnded(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    // The release point can differ from the last move, so the piece is placed again before the
    // test.
    arrSprite[varSelect]->setPosition(spatial::scenePoint(*this, t));
    varTouchId = -1;
    for (int i = 0; i < numItem; ++i) {
        if (!arrRect[i].containsPoint(arrSprite[i]->getPosition())) return;
    }
    isDone = true;
    sendNextLevel();
}

// A drag taken away by the system lets go of the piece where it was last
// moved, without a win test.
void S021::onTouchCancelled(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
}
