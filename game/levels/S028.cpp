/*
 * Turns one of two token rings by a quarter on each tap until the colours match a wanted layout.
 * buttonGames picks the ring and starts the animation; its end calls changeRotated, which brings
 * the tables into line with the picture, copies the shared colour to the other ring and tests for
 * the win. The sprites keep their seats on the ring while it turns, so one table tracks which
 * sprite stands at each place and another which colour.
 */
#include "levels/S028.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

namespace {
std::string token(int colour) {
    return spatial::imageName("28/28_%d.png", colour);
}
}  // namespace

void S028::initGames() {
    const eng::Vec2 places[4] = {{164, 328}, {328, 164}, {164, 0}, {0, 164}};
    // The shared place is stored twice, as place 1 of ring 0 and place 3 of ring 1, so both rows
    // must agree there: 3 and 3 at the start, 0 and 0 in the wanted layout.
    const int start[2][4] = {{0, 3, 2, 1}, {0, 1, 2, 3}};
    const int wanted[2][4] = {{3, 0, 1, 2}, {1, 2, 0, 0}};
    for (int k = 0; k < 4; ++k) arrPos[k] = places[k];
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 4; ++k) {
            arrIndex[t][k] = k;
            arrValue[t][k] = start[t][k];
            arrMatrixWin[t][k] = wanted[t][k];
        }
    }
    isRotate = false;

    backdrop::add(this, 0);
    eng::Menu* menu = widgets::addMenu(this, 3);
    for (int t = 0; t < 2; ++t) {
        ControlData::createButton(menu, &arrItems[t], "28/28_circle.png",
                                  eng::Vec2(376 + 328 * t, 900), t,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        // The tokens ride on the ring and turn with it.
        for (int k = 0; k < 4; ++k) {
            ControlData::createSprite(arrItems[t], &arrSprite[t][k], token(start[t][k]), arrPos[k],
                                      0);
        }
    }
    // A half-size marker for each of the six places that are not shared, in its wanted colour; a
    // change to wanted must be repeated here.
    const struct {
        int colour;
        eng::Vec2 pos;
    } markers[6] = {{3, {376, 1160}}, {2, {116, 900}}, {1, {376, 640}},
                    {1, {704, 1160}}, {2, {964, 900}}, {0, {704, 640}}};
    for (const auto& m : markers) {
        eng::Sprite* marker = nullptr;
        ControlData::createSprite(this, &marker, token(m.colour), m.pos, 1);
        marker->setScale(0.5f);
    }
}

void S028::buttonGames(eng::MenuItem* item) {
    if (isBusy || isRotate) return;
    varSelect = item->getTag();
    // Holds off further taps until changeRotated, which still reads varSelect when the turn ends.
    isRotate = true;
    ControlAudio::runSoundButtonNumber();
    // The turning ring draws on top.
    eng::Node* menu = item->getParent();
    menu->reorderChild(arrItems[varSelect], 2);
    menu->reorderChild(arrItems[1 - varSelect], 1);
    // The shared place shows the token of the turning ring.
    eng::Sprite* left = arrSprite[0][arrIndex[0][1]];
    eng::Sprite* right = arrSprite[1][arrIndex[1][3]];
    left->setVisible(varSelect == 0);
    right->setVisible(varSelect == 1);
    if (varSelect == 1) {
        eng::logDebug("FFFF %d %d %d %d", arrIndex[0][0], arrIndex[0][1], arrIndex[0][2],
                      arrIndex[0][3]);
        eng::logDebug("GGGG %d %d %d %d", arrValue[0][0], arrValue[0][1], arrValue[0][2],
                      arrValue[0][3]);
    }
    item->runAction(eng::Sequence::create(
        {eng::RotateBy::create(0.3f, 90), eng::CallFunc::create([this] { changeRotated(); })}));
}

void S028::changeRotated() {
    int t = varSelect;
    // One place clockwise: the new top is the old left, and so on.
    int index[4];
    int value[4];
    // Shifting in place would overwrite entries still to be read, hence the copies. A first turn
    // of ring 0 makes its colours {0, 3, 2, 1} into {1, 0, 3, 2}, and colour 0 then goes to place
    // 3 of ring 1.
    for (int k = 0; k < 4; ++k) {
        index[(k + 1) % 4] = arrIndex[t][k];
        value[(k + 1) % 4] = arrValue[t][k];
    }
    for (int k = 0; k < 4; ++k) {
        arrIndex[t][k] = index[k];
        arrValue[t][k] = value[k];
    }
    for (auto& ring : arrSprite) {
        for (eng::Sprite* s : ring) s->setVisible(true);
    }
    // The ring that did not turn takes the shared colour over.
    if (t == 1) {
        arrValue[0][1] = arrValue[1][3];
        arrSprite[0][arrIndex[0][1]]->setTexture(token(arrValue[0][1]));
    } else {
        arrValue[1][3] = arrValue[0][1];
        arrSprite[1][arrIndex[1][3]]->setTexture(token(arrValue[1][3]));
    }
    isRotate = false;
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < 4; ++k) {
            if (arrValue[r][k] != arrMatrixWin[r][k]) return;
        }
    }
    isDone = true;
    sendNextLevel();
}
