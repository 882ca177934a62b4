/*
 * Builds nine lamps as menu buttons; each accepted tap toggles one lamp and compares the whole
 * grid with the fixed pattern, and a full match starts the win sequence.
 */
#include "levels/S002.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LampGrid.h"

const uint8_t S002::arrIsAnswer[9] = {0, 1, 1, 0, 1, 0, 1, 1, 0};

// Cell 5 is column 2, row 1, so it lands at (840, 820).
eng::Vec2 S002::getPConvert(int i) {
    return eng::Vec2(240 + 300 * (i % 3), 540 + 280 * (i / 3));
}

void S002::initGames() {
    backdrop::add(this, 1);
    ControlData::createSprite(this, "2/2_tips.png", eng::Vec2(940, 1200), 4);

    eng::Menu* menu = widgets::addMenu(this, 3);
    lamps::buildLamps(this, menu,
                      {"2/2_black_circle.png", 2, "2/2_gray_ball.png", "2/2_green_ball.png", 4}, 9,
                      getPConvert, arrBall, [this](eng::MenuItem* item) { buttonGame(item); });
}

void S002::buttonGame(eng::MenuItem* item) {
    // Without this gate, taps in the second before the complete screen could win again and advance
    // varLevelPlay twice.
    if (isBusy || isDone) return;
    lamps::toggle(arrBall[item->getTag()]);
    if (isWin()) sendNextLevel();
}

// The winning tap is heard as the pass sound only.
bool S002::isWin() {
    if (lamps::firstMismatch(arrBall, arrIsAnswer, 9) >= 0) {
        isDone = false;
        ControlAudio::runSoundButtonNumber();
        return false;
    }
    isDone = true;
    return true;
}
