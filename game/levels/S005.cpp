/*
 * Shows a sum above nine lamp buttons and finishes when a single lamp, the one at kAnswerCell, is
 * lit. The lamps' visibility is the only record of the player's choice, and it is read afresh
 * after every accepted tap.
 */
#include "levels/S005.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LampGrid.h"

eng::Vec2 S005::getPConvert(int i) {
    // Cell 5 is column 2, row 1, so it lands at (740, 800).
    return eng::Vec2(340 + 200 * (i % 3), 600 + 200 * (i / 3));
}

void S005::initGames() {
    backdrop::add(this, 1);

    eng::Label* sum = nullptr;
    ControlData::createFontsTTF(this, &sum, 100, eng::Vec2(0.5f, 0.5f), eng::Vec2(540, 1200), 2);
    sum->setString("[ 2 + 6 ]");
    sum->setColor(eng::Color3{112, 77, 42});

    eng::Menu* menu = widgets::addMenu(this, 3);
    lamps::buildLamps(this, menu, {"5/5_bc.png", 2, "5/5_bgray.png", "5/5_b_green.png", 4}, 9,
                      getPConvert, arrBall, [this](eng::MenuItem* item) { buttonRef(item); });
}

void S005::buttonRef(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    lamps::toggle(arrBall[item->getTag()]);
    for (int i = 0; i < 9; i++) {
        // Returns for a dark answer cell as well as for any other cell that is lit.
        if (lamps::isOn(arrBall[i]) != (i == kAnswerCell)) return;
    }
    isDone = true;
    sendNextLevel();
}
