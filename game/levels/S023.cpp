/*
 * Nine number tiles stand among fixed signs and results in three equations. Tapping one tile and
 * then another exchanges them and tests all three rows. Tiles and cells are numbered apart:
 * arrItems goes by tile, arrPos by cell, and arrIndex tells which tile stands on which cell.
 */
#include "levels/S023.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"

void S023::initGames() {
    const char* const texts[21] = {"1", "x", "2", "-", "3", "=", "5",  //
                                   "4", ":", "5", "+", "6", "=", "7",  //
                                   "7", "+", "8", "-", "9", "=", "9"};
    for (int i = 0; i < 21; ++i) arrText[i] = texts[i];
    varSelect = -1;

    backdrop::add(this, 0);
    eng::Menu* menu = widgets::addMenu(this, 1);
    for (int cell = 0; cell < 21; ++cell) {
        int row = cell / 7;
        int col = cell % 7;
        eng::Vec2 pos(180 + 120 * col, 1080 - 200 * row);
        // Columns 0, 2 and 4 hold tiles, while column 6 is also even but holds the fixed result.
        // Row 1, column 4 is text cell 11 and becomes tile 5, which shows 6.
        if (col % 2 == 0 && col <= 4) {
            // A tile: its label rides on the button.
            int tile = 3 * row + col / 2;
            ControlData::createButton(menu, &arrItems[tile], "23/23_1.png", pos, tile,
                                      [this](eng::MenuItem* item) { buttonGames(item); });
            arrPos[tile] = pos;
            ControlData::createFontsTTF(arrItems[tile], arrText[cell], ControlData::kFont, 80,
                                        eng::Vec2(72, 92), 2);
        } else {
            ControlData::createSprite(this, "23/23_0.png", pos, 1);
            ControlData::createFontsTTF(this, arrText[cell], ControlData::kFont, 80, pos, 2);
        }
    }
    for (int i = 0; i < 9; ++i) arrIndex[i] = i;
}

void S023::buttonGames(eng::MenuItem* item) {
    if (isBusy) return;
    int tile = item->getTag();
    ControlAudio::runSoundButtonNumber();
    eng::logDebug("AAAA %d %d %d", tile, arrIndex[tile], tile + 1);
    if (varSelect == -1) {
        varSelect = tile;
    } else if (varSelect == tile) {
        // stays chosen
    } else {
        swapTowItemMove(tile, varSelect);
        varSelect = -1;
        isGameWin();
    }
}

void S023::swapTowItemMove(int a, int b) {
    eng::logDebug("Swap To %d %d %d %d ", a, b, arrIndex[a], arrIndex[b]);
    // a and b are tiles but arrIndex goes by cell, so both cells must be found before either entry
    // is changed. From the starting order, exchanging tiles 0 and 4 leaves tile 4 on cell 0 and
    // tile 0 on cell 4.
    int cellA = 0;
    int cellB = 0;
    for (int c = 0; c < 9; ++c) {
        if (arrIndex[c] == a) cellA = c;
        if (arrIndex[c] == b) cellB = c;
    }
    arrIndex[cellA] = b;
    arrIndex[cellB] = a;
    arrItems[a]->runAction(eng::MoveTo::create(0.2f, arrPos[cellB]));
    arrItems[b]->runAction(eng::MoveTo::create(0.2f, arrPos[cellA]));
}

// Row 1 divides as integers, truncating.
void S023::isGameWin() {
    // Tile i is worth i + 1. The starting order gives 1 * 2 - 3 = -1, 4 / 5 + 6 = 6 and 7 + 8 - 9
    // = 6, so no row holds yet.
    auto n = [this](int cell) { return arrIndex[cell] + 1; };
    int row0 = n(0) * n(1) - n(2);
    int row1 = n(3) / n(4) + n(5);
    int row2 = n(6) + n(7) - n(8);
    eng::logDebug("AAAAA %d %d %d", row0, row1, row2);
    // buttonGames turns taps away while isBusy is set, so it is raised before the level is left.
    if (row0 == 5 && row1 == 7 && row2 == 9) {
        isBusy = true;
        sendNextLevel();
    }
}
