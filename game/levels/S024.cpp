/*
 * Six pieces are dragged and turned on a 4 x 4 board until they form a fixed two-colour pattern.
 * Each piece is a box sprite that moves and a child picture that turns; its state is the cell in
 * arrPosMa and the rotation in the picture's tag. A touch that barely moves counts as a tap and
 * turns the piece, while a longer one drops it on a cell. A drop within the tested range lays all
 * pieces into arrMatrix afresh and compares it with arrMatrixWin.
 */
#include "levels/S024.h"

#include <cmath>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

// Each row is the one before it turned a quarter clockwise, in step with the picture's
// setRotation. Type 0 goes from {1, 0, 1, 2} to {0, 2, 1, 1}: the lower left 1 moves to the upper
// left.
const int S024::arrMatrixData[5][4][4] = {
    {{1, 0, 1, 2}, {0, 2, 1, 1}, {2, 1, 0, 1}, {1, 1, 2, 0}},
    {{2, 2, 0, 0}, {2, 0, 2, 0}, {0, 0, 2, 2}, {0, 2, 0, 2}},
    {{2, 2, 1, 0}, {2, 0, 2, 1}, {0, 1, 2, 2}, {1, 2, 0, 2}},
    {{1, 2, 0, 1}, {2, 1, 1, 0}, {1, 0, 2, 1}, {0, 1, 1, 2}},
    {{1, 2, 0, 0}, {2, 0, 1, 0}, {0, 0, 2, 1}, {0, 1, 0, 2}},
};

eng::Vec2 S024::getPosGames(eng::Vec2 cell) {
    // Gives the centre of a cell: (0, 0) is at (300, 564) and (3, 3) at (780, 1044).
    return eng::Vec2(220 + 80 + 160 * cell.x, 484 + 80 + 160 * cell.y);
}

// Both the conversion to int and the division truncate toward zero.
eng::Vec2 S024::getPosMaGames(eng::Vec2 p) {
    return eng::Vec2(static_cast<int>(p.x - 220) / 160, static_cast<int>(p.y - 484) / 160);
}

void S024::initGames() {
    posMatrix = eng::Vec2(220, 484);
    numItem = 6;
    varTouchId = -1;
    // Row 3 is the top one.
    const int win[4][4] = {{1, 1, 1, 2}, {2, 1, 2, 2}, {2, 1, 2, 1}, {2, 2, 1, 1}};
    // Uses the same index as arrMatrix, col + 4 * row, so the top left cell lands at 12.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) arrMatrixWin[col + 4 * row] = win[row][col];
    }
    // With type 0 used twice, the pieces fill 3 + 3 + 2 + 3 + 3 + 2 = 16 cells, exactly the board.
    const int types[6] = {0, 0, 1, 2, 3, 4};
    // Rows 4 and -2 keep the two-cell-high boxes wholly above and below the board.
    const eng::Vec2 starts[6] = {{-1, 4}, {1, 4}, {3, 4}, {-1, -2}, {1, -2}, {3, -2}};

    backdrop::add(this, 0);
    ControlData::createSprite(this, "24/24_table.png", eng::Vec2(540, 800), 0);
    for (int i = 0; i < numItem; ++i) {
        arrType[i] = types[i];
        arrPosMa[i] = starts[i];
        // The anchor puts the position at the centre of the box's lower left cell.
        ControlData::createSprite(this, &arrBox[i], "24/24_bg_item.png", getPosGames(starts[i]), 3);
        arrBox[i]->setAnchorPoint(eng::Vec2(0.25f, 0.25f));
        ControlData::createSprite(arrBox[i], &arrImg[i],
                                  spatial::imageName("24/24_%d.png", types[i]), eng::Vec2(160, 160),
                                  1);
        arrImg[i]->setTag(0);
    }
}

bool S024::onTouchBegan(eng::Touch& t) {
    if (!touchReachesPuzzle()) return false;
    eng::Vec2 p = spatial::scenePoint(*this, t);
    if (varTouchId != -1) return false;
    int piece = spatial::firstHit(arrBox, numItem, p);
    if (piece < 0) return false;
    eng::logDebug("ITEM Check %d", piece);
    ControlAudio::runSoundButtonNumber();
    varTouchId = t.getId();
    varSelect = piece;
    isMove = false;
    posBegin = p;
    return true;
}

void S024::onTouchMoved(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    eng::Vec2 p = spatial::scenePoint(*this, t);
    arrBox[varSelect]->setPosition(p);
    // Once set, isMove stays set for this touch, so a drag that returns to its start is not taken
    // for a tap.
    if (!isMove && (std::fabs(p.x - posBegin.x) > 10 || std::fabs(p.y - posBegin.y) > 10)) {
        isMove = true;
    }
}

void S024::onTouchEnded(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    eng::Vec2 p = spatial::scenePoint(*this, t);
    int dx = static_cast<int>(p.x - 220);
    int dy = static_cast<int>(p.y - 484);
    eng::Vec2 cell(dx / 160, dy / 160);
    eng::logDebug("AAAA %f %f", cell.x, cell.y);
    varTouchId = -1;
    if (!isMove) {
        // A tap turns the piece and puts it back on its cell.
        eng::Sprite* img = arrImg[varSelect];
        // Wraps 3 to 0, which keeps the tag a valid rotation index for arrMatrixData.
        int rotation = img->getTag() >= 3 ? 0 : img->getTag() + 1;
        img->setRotation(rotation * 90.f);
        img->setTag(rotation);
        arrBox[varSelect]->setPosition(getPosGames(arrPosMa[varSelect]));
        return;
    }
    placeAt(varSelect, cell);
    // These limits match cells 0 to 3 after truncation: -159 / 160 is 0 and 639 / 160 is 3.
    if (dx >= -159 && dx <= 639 && dy >= -159 && dy <= 639) isCheckWin();
}

// A drag taken away by the system ends like a release, without a turn and
// without a win test: a moved piece snaps to the cell it was last moved to.
void S024::onTouchCancelled(eng::Touch& t) {
    if (t.getId() != varTouchId) return;
    varTouchId = -1;
    eng::Sprite* box = arrBox[varSelect];
    if (!isMove) {
        box->setPosition(getPosGames(arrPosMa[varSelect]));
        return;
    }
    placeAt(varSelect, getPosMaGames(box->getPosition()));
}

// Sprite and arrPosMa change together, because the win test reads only arrPosMa.
void S024::placeAt(int piece, eng::Vec2 cell) {
    arrBox[piece]->setPosition(getPosGames(cell));
    arrPosMa[piece] = cell;
}

void S024::loadMatrix(int i) {
    const int* cells = arrMatrixData[arrType[i]][arrImg[i]->getTag()];
    for (int j = 0; j < 4; ++j) {
        // Empty box cells are skipped, so they may hang over the edge or lie on another piece.
        if (cells[j] <= 0) continue;
        // j runs left to right, then upward: j = 3 is one column right and one row up.
        int col = static_cast<int>(arrPosMa[i].x) + j % 2;
        int row = static_cast<int>(arrPosMa[i].y) + j / 2;
        // The range test must come first, as it guards the index into arrMatrix.
        if (col < 0 || col > 3 || row < 0 || row > 3) {
            isError = true;
        } else if (arrMatrix[col + 4 * row] > 0) {
            isError = true;
        } else {
            arrMatrix[col + 4 * row] = cells[j];
            eng::logDebug("AAAA Load Frame %d", col + 4 * row);
        }
    }
}

// Every piece is laid, so one left off the board fails the test.
void S024::isCheckWin() {
    // Both are cleared, or cells left from the last test would count as overlaps.
    isError = false;
    for (int& c : arrMatrix) c = 0;
    for (int i = 0; i < numItem; ++i) loadMatrix(i);
    if (isError) return;
    // Without an error all 16 cells are covered, so what remains to compare is the colours.
    for (int k = 0; k < 16; ++k) {
        if (arrMatrix[k] != arrMatrixWin[k]) return;
    }
    isDone = true;
    sendNextLevel();
}
