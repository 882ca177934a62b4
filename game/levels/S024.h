// Level 24: six two-colour pieces to lay on a 4 x 4 board so that they
// cover it without overlap in a fixed colour pattern. A drag snaps a piece
// to the cell grid; a tap turns it a quarter turn.
#pragma once

#include "frame/LevelShell.h"

class S024 : public FrameOf<S024, LevelShell> {
public:
    const char* className() const override { return "S024"; }

    // Per type and rotation: the 2 x 2 box cells (left, bottom), (right,
    // bottom), (left, top), (right, top); 0 empty, 1 and 2 the colours.
    static const int arrMatrixData[5][4][4];

    eng::Vec2 posMatrix{220, 484};  // lower left corner of the board
    int numItem = 6;
    int varTouchId = -1;  // the dragging touch; -1 when none
    int varSelect = 0;
    bool isMove = false;  // the touch moved more than 10 units on an axis
    eng::Vec2 posBegin;
    bool isError = false;  // a piece lies off the board or on another
    int arrMatrixWin[16] = {};
    int arrMatrix[16] = {};
    int arrType[6] = {};
    eng::Vec2 arrPosMa[6];        // lower left box cell of each piece; may be off the board
    eng::Sprite* arrBox[6] = {};  // what is dragged and hit
    eng::Sprite* arrImg[6] = {};  // what turns; the tag is the rotation

    static eng::Vec2 getPosGames(eng::Vec2 cell);
    static eng::Vec2 getPosMaGames(eng::Vec2 p);
    void loadMatrix(int i);
    void isCheckWin();

protected:
    void initPuzzle() override { initGames(); }
    void initGames();

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;

private:
    void placeAt(int piece, eng::Vec2 cell);
};
