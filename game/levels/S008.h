// Level 8: fifteen picture tiles on a 4 x 4 board with one empty cell; a tap
// slides a tile next to the gap into it. Won when every tile is home, judged
// one second after the last slide.
#pragma once

#include "frame/LevelShell.h"

class S008 : public FrameOf<S008, LevelShell> {
public:
    const char* className() const override { return "S008"; }

    int matrixCols = 4;
    int matrixRows = 4;
    int cellWidth = 166;
    int cellHeight = 166;
    bool arrCellFull[16] = {};         // a tile stands on the cell
    eng::MenuItem* arrItems[16] = {};  // tile buttons by tile; tag = 100 * tile + cell
    eng::Vec2 arrDirection[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool isMoveNext = false;
    eng::Vec2 posMoveNext;  // the free neighbour found by loadMoveNext
    eng::Vec2 posSelect;    // the tapped tile's cell
    bool isStatusWin = false;
    float timeStatusWin = 0.f;

    static constexpr int kEmptyTile = 12;
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kWinDelay = 1.f;

    eng::Vec2 getPConvert(int cell) const;

protected:
    void initPuzzle() override { initGames(); }
    void updateTick(float dt) override;

    void initGames();
    void setPosBegin(int tile, int cell);
    void buttonGames(eng::MenuItem* item);
    void loadMoveNext(eng::Vec2 p);
    void updateStatusWin(float dt);
    void isGameWin();
    void sendStatusCheckWin();
    void funLogDataGames();

    bool isInMatrix(eng::Vec2 p) const;
    int getConvertPointMatrix(eng::Vec2 p) const;
    eng::Vec2 getConvertToPointMatrix(int cell) const;
};
