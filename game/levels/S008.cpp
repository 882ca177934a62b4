/*
 * Runs a sliding-tile board on which a button's tag holds both the tile number and its current
 * cell. A tap decodes the tag, looks for a free neighbour, starts the slide and updates the tag
 * and the occupancy table without waiting for the animation. It also restarts a timer, and when
 * that runs out the tick compares the tags with the home cells.
 */
#include "levels/S008.h"

#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"

eng::Vec2 S008::getPConvert(int cell) const {
    // Cell 6 is column 2, row 1: x = 291 + 332 = 623 and y = 620 + 166 = 786.
    return eng::Vec2(291 + cellWidth * (cell % 4), 620 + cellHeight * (cell / 4));
}

void S008::initGames() {
    backdrop::add(this, 0);

    eng::ColorLayer* board = eng::ColorLayer::create(eng::Color4{78, 55, 31, 255}, 664, 664);
    board->setPosition(208, 537);
    addChild(board, 0);

    eng::Menu* menu = widgets::addMenu(this, 0);
    for (int i = 0; i < 16; i++) {
        // 101 * i is 100 * i + i, tile i on cell i, until setPosBegin writes the real start cell.
        ControlData::createButton(menu, &arrItems[i], "8/8_" + std::to_string(i) + ".png",
                                  getPConvert(i), 101 * i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrCellFull[i] = true;
    }
    // The table below must leave tile 12 on cell 12, as this marks that cell as the gap.
    arrCellFull[kEmptyTile] = false;
    arrItems[kEmptyTile]->setVisible(false);
    arrItems[kEmptyTile]->setEnabled(false);

    // Pairs of tile and start cell, with every cell used once. With the gap at home, only an even
    // permutation can be solved. This one is two cycles of five, 0-8-6-3-1 and 4-9-14-10-5, so
    // exchanging the cells of just two tiles would make the level impossible.
    static const int start[16][2] = {{0, 8},   {1, 0},   {2, 2},   {3, 1},  {4, 9},  {5, 4},
                                     {6, 3},   {7, 7},   {8, 6},   {9, 14}, {10, 5}, {11, 11},
                                     {12, 12}, {13, 13}, {14, 10}, {15, 15}};
    for (const auto& [tile, cell] : start) setPosBegin(tile, cell);
}

void S008::setPosBegin(int tile, int cell) {
    arrItems[tile]->setPosition(getPConvert(cell));
    arrItems[tile]->setTag(100 * tile + cell);
}

void S008::buttonGames(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    // Tag 409 means tile 4 on cell 9.
    int tile = item->getTag() / 100;
    int cell = item->getTag() % 100;
    posSelect = getConvertToPointMatrix(cell);
    loadMoveNext(posSelect);
    if (!isMoveNext) return;

    int free = getConvertPointMatrix(posMoveNext);
    // A tile still sliding is turned round from where it stands.
    eng::MenuItem* button = arrItems[tile];
    button->stopAllActions();
    button->runAction(eng::MoveTo::create(kSlideTime, getPConvert(free)));
    // The board changes at once, so the next tap sees the new place.
    button->setTag(100 * tile + free);
    arrCellFull[cell] = false;
    arrCellFull[free] = true;
    sendStatusCheckWin();
}

void S008::loadMoveNext(eng::Vec2 p) {
    isMoveNext = false;
    for (const eng::Vec2& d : arrDirection) {
        eng::Vec2 q = p + d;
        // The bounds test has to come first: from cell 3, a step right gives (4, 0), whose index 4
        // is a real cell at the start of the next row.
        if (isInMatrix(q) && !arrCellFull[getConvertPointMatrix(q)]) {
            isMoveNext = true;
            posMoveNext = q;
            return;
        }
    }
}

void S008::updateTick(float dt) {
    LevelShell::updateTick(dt);
    if (!isBusy) updateStatusWin(dt);
}

namespace {
// Ten 0.1 s ticks add up to a hair over 1 in float, which would judge the
// board a tick before a full second has passed.
constexpr float kSumSlack = 1e-3f;
}  // namespace

void S008::updateStatusWin(float dt) {
    if (!isStatusWin) return;
    timeStatusWin += dt;
    if (timeStatusWin > kWinDelay + kSumSlack) {
        // Cleared before judging, so a slide gets one verdict and a wrong board waits for the next
        // slide.
        isStatusWin = false;
        isGameWin();
        funLogDataGames();
    }
}

void S008::isGameWin() {
    for (int tile = 0; tile < 16; tile++) {
        eng::MenuItem* button = arrItems[tile];
        if (button->isVisible() && button->getTag() % 100 != tile) {
            isDone = false;
            return;
        }
    }
    isDone = true;
    sendNextLevel();
}

void S008::sendStatusCheckWin() {
    // Restarting from zero means that quick play puts the verdict off until the player pauses.
    timeStatusWin = 0.f;
    isStatusWin = true;
}

void S008::funLogDataGames() {
    for (eng::MenuItem* button : arrItems) {
        if (button->isVisible())
            eng::logDebug("LOG DATA %d %d", button->getTag() / 100, button->getTag() % 100);
    }
}

bool S008::isInMatrix(eng::Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < matrixCols && p.y < matrixRows;
}

int S008::getConvertPointMatrix(eng::Vec2 p) const {
    return static_cast<int>(p.x + p.y * matrixCols);
}

eng::Vec2 S008::getConvertToPointMatrix(int cell) const {
    // Inverse of getConvertPointMatrix: cell 9 gives (1, 2), and 1 + 2 * 4 is 9 again.
    return eng::Vec2(cell % matrixCols, cell / matrixCols);
}
