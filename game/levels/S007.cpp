/*
 * Lays out twelve lamp buttons beside a picture clue and compares the lamps with a fixed table
 * after each accepted tap. The table and the layout share one cell numbering, so they must change
 * together.
 */
#include "levels/S007.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LampGrid.h"

// Read from the bottom row up: column 2 alone, then all four columns, then column 2 alone.
const uint8_t S007::arrIsAnswer[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0};

eng::Vec2 S007::getPConvert(int i) {
    return eng::Vec2(180 + 240 * (i % 4), 660 + 260 * (i / 4));
}

void S007::initGames() {
    backdrop::add(this, 1);
    ControlData::createSprite(this, "7/7_tips.png", eng::Vec2(880, 480), 1);

    eng::Menu* menu = widgets::addMenu(this, 3);
    lamps::buildLamps(this, menu, {"7/7_bc.png", 2, "7/7_b_gray.png", "7/7_b_green.png", 4}, 12,
                      getPConvert, arrBall, [this](eng::MenuItem* item) { buttonGame(item); });
}

void S007::afterBuild() {
    TradeHelper::showBanner(true);
}

void S007::buttonGame(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    lamps::toggle(arrBall[item->getTag()]);
    if (isWin()) sendNextLevel();
}

bool S007::isWin() {
    // The test also stores its result in isDone, which blocks further taps after a match.
    isDone = lamps::firstMismatch(arrBall, arrIsAnswer, 12) < 0;
    return isDone;
}
