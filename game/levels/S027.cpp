/*
 * Runs a sliding-block puzzle by touch. The block positions, in cells, are the lasting state; the
 * occupancy grid is only filled from them, at the start of a touch and on its moves. A touch that
 * lands on a block selects it and is the one followed until it ends. Its moves become single-cell
 * steps, each tested against the grid and then written to both the position and the sprite. Each
 * step taken also tests for the win, which ends the drag.
 */
#include "levels/S027.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

const int S027::arrMaI[4][2][2] = {
    {{1, 0}, {0, 0}},  // 1 x 1
    {{1, 0}, {1, 0}},  // two wide
    {{1, 1}, {0, 0}},  // two high
    {{1, 1}, {1, 1}},  // 2 x 2
};
const eng::Vec2 S027::arrMaI_Anrchor[4] = {
    {0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.25f}};

void S027::setMa() {
    widthMa = 200;
    heightMa = 124;
    colMa = 4;
    rowMa = 5;
}

eng::Vec2 S027::getPosMa(eng::Vec2 cell) const {
    return eng::Vec2(240 + widthMa * cell.x, 620 + heightMa * cell.y);
}

// The half cell added here (100 and 62) must stay half of widthMa and heightMa, because getPosMa
// gives cell centres: x 500 gives 360 / 200, column 1. Negative offsets are caught before the
// division, which would round -50 / 200 to column 0. Nothing limits the upper side, so callers
// check onBoard before indexing.
eng::Vec2 S027::getConvertTouchToMa(eng::Vec2 p) const {
    int ix = static_cast<int>(p.x + 100 - 240);
    int iy = static_cast<int>(p.y + 62 - 620);
    if (ix < 0 || iy < 0) return eng::Vec2(-1, -1);
    return eng::Vec2(ix / widthMa, iy / heightMa);
}

bool S027::onBoard(eng::Vec2 cell) const {
    return cell.x >= 0 && cell.x < colMa && cell.y >= 0 && cell.y < rowMa;
}

void S027::initGames() {
    setMa();
    for (auto& column : arrMatrix) {
        for (int& c : column) c = -1;
    }
    numItem = 12;
    varTouchId = -1;
    // Block 11, the 2 x 2 one, is the block setVecNext tests for the win, so its place in these
    // lists matters. The blocks cover 18 of the 20 cells; (1, 0) and (2, 0) start free.
    const int types[12] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 3};
    const eng::Vec2 cells[12] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2},
                                 {3, 1}, {3, 0}, {1, 1}, {0, 3}, {3, 3}, {1, 3}};

    backdrop::add(this, 0);
    ControlData::createSprite(this, "27/27_table.png", eng::Vec2(540, 840), 0);
    ControlData::createSprite(this, "27/27_down.png", eng::Vec2(540, 540), 0);
    for (int i = 0; i < numItem; ++i) {
        arrType[i] = types[i];
        arrPosMa[i] = cells[i];
        ControlData::createSprite(this, &arrBox[i], "27/27_bi.png", getPosMa(cells[i]), 3);
        arrBox[i]->setAnchorPoint(arrMaI_Anrchor[types[i]]);
        loadItemBrick(i);
    }
}

void S027::loadItemBrick(int i) {
    const eng::Vec2 offsets[4] = {{100, 62}, {200, 62}, {100, 124}, {200, 124}};
    int type = arrType[i];
    ControlData::createSprite(arrBox[i], spatial::imageName("27/27_%d.png", type), offsets[type],
                              1);
}

// Does not clear the board first.
void S027::loadMatrix(int skip) {
    for (int i = 0; i < numItem; ++i) {
        if (i == skip) continue;
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                if (!arrMaI[arrType[i]][dx][dy]) continue;
                float col = arrPosMa[i].x + dx;
                float row = arrPosMa[i].y + dy;
                arrMatrix[static_cast<int>(col)][static_cast<int>(row)] = i;
                eng::logDebug("DDDD %d %f %f", i, col, row);
            }
        }
    }
}

bool S027::isMoveNext(int type, eng::Vec2 cell) const {
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            if (!arrMaI[type][dx][dy]) continue;
            eng::Vec2 c(cell.x + dx, cell.y + dy);
            // onBoard has to come first, as it guards the array index.
            if (!onBoard(c) || arrMatrix[static_cast<int>(c.x)][static_cast<int>(c.y)] != -1) {
                return false;
            }
        }
    }
    return true;
}

// A blocked step keeps posBegin, so the block tries again on the next move.
void S027::setVecNext(eng::Vec2 point, eng::Vec2 cell) {
    if (!onBoard(cell)) return;
    if (!isMoveNext(arrType[varSelect], cell)) return;
    isLoadBrick(varSelect, 0, cell);
    posBegin = point;
    if (arrPosMa[11] == eng::Vec2(1, 0)) {
        isDone = true;
        sendNextLevel();
        // Drops the touch so that the rest of the drag is ignored; onTouchMoved does not look at
        // isDone.
        varTouchId = -1;
    }
}

void S027::isLoadBrick(int i, int /*animated*/, eng::Vec2 cell) {
    arrPosMa[i] = cell;
    arrBox[i]->setPosition(getPosMa(cell));
}

bool S027::onTouchBegan(eng::Touch& t) {
    if (isDone || !touchReachesPuzzle()) return false;
    eng::Vec2 p = spatial::scenePoint(*this, t);
    eng::Vec2 cell = getConvertTouchToMa(p);
    // No block has index 20, so all are entered. Cells left earlier need no clearing here, since
    // onTouchMoved keeps the dragged block out of the grid.
    loadMatrix(20);
    if (varTouchId != -1) {
        eng::logDebug("Not is Matrix ");
        return false;
    }
    if (!onBoard(cell)) return false;
    int block = arrMatrix[static_cast<int>(cell.x)][static_cast<int>(cell.y)];
    if (block == -1) return false;
    ControlAudio::runSoundButtonNumber();
    posBegin = p;
    varSelect = block;
    varTouchId = t.getId();
    return true;
}

// One cell per move event at most; horizontal steps take precedence.
void S027::onTouchMoved(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    for (auto& column : arrMatrix) {
        for (int& c : column) c = -1;
    }
    // The dragged block is left out, or a wide block stepping right would be stopped by its own
    // second cell.
    loadMatrix(varSelect);
    eng::Vec2 p = spatial::scenePoint(*this, t);
    eng::Vec2 cell = arrPosMa[varSelect];
    // A step needs more than a quarter cell of travel, 50 units across or 31 up and down: 51 units
    // across give 1.02.
    float h = (p.x - posBegin.x) * 4 / widthMa;
    if (h < -1) {
        setVecNext(p, cell + eng::Vec2(-1, 0));
        return;
    }
    if (h > 1) {
        setVecNext(p, cell + eng::Vec2(1, 0));
        return;
    }
    float v = (p.y - posBegin.y) * 4 / heightMa;
    if (v < -1) {
        setVecNext(p, cell + eng::Vec2(0, -1));
    } else if (v > 1) {
        setVecNext(p, cell + eng::Vec2(0, 1));
    }
}

// The block stays where its last step put it.
void S027::onTouchEnded(eng::Touch& t) {
    if (t.getId() == varTouchId) varTouchId = -1;
}

void S027::onTouchCancelled(eng::Touch& t) {
    onTouchEnded(t);
}
