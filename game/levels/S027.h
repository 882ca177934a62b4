// Level 27: sliding blocks on a 4 x 5 board; drag a block one free cell at
// a time until the 2 x 2 block stands in the middle of the bottom row.
#pragma once

#include "frame/LevelShell.h"

class S027 : public FrameOf<S027, LevelShell> {
public:
    const char* className() const override { return "S027"; }

    // Cells of each block type in its 2 x 2 box, [type][dx][dy], dy upward.
    static const int arrMaI[4][2][2];
    static const eng::Vec2 arrMaI_Anrchor[4];

    int arrMatrix[4][5] = {};  // [column][row], row 0 at the bottom: block, or -1
    int numItem = 12;
    eng::Sprite* arrBox[12] = {};
    int arrType[12] = {};
    eng::Vec2 arrPosMa[12];  // lower left box cell of each block
    int widthMa = 200, heightMa = 124;
    int colMa = 4, rowMa = 5;
    int varTouchId = -1;  // the dragging touch; -1 when none
    eng::Vec2 posBegin;   // where the next step is measured from
    int varSelect = 0;    // the block being dragged

    void setMa();
    eng::Vec2 getPosMa(eng::Vec2 cell) const;
    // (-1, -1) left of or below the board.
    eng::Vec2 getConvertTouchToMa(eng::Vec2 p) const;
    void loadItemBrick(int i);
    void loadMatrix(int skip);
    bool isMoveNext(int type, eng::Vec2 cell) const;
    void setVecNext(eng::Vec2 point, eng::Vec2 cell);
    void isLoadBrick(int i, int animated, eng::Vec2 cell);

protected:
    void initPuzzle() override { initGames(); }
    void initGames();

    bool onTouchBegan(eng::Touch& t) override;
    void onTouchMoved(eng::Touch& t) override;
    void onTouchEnded(eng::Touch& t) override;
    void onTouchCancelled(eng::Touch& t) override;

private:
    bool onBoard(eng::Vec2 cell) const;
};
