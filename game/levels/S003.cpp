#include "levels/S003.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S003::initGamePlay() {
    arrAnswer[0] = 6;
    arrAnswer[1] = 4;
    arrAnswer[2] = 5;

    backdrop::add(this, 0);
    ControlData::createSprite(this, "3/3_tips.png", eng::Vec2(800, 1200), 1);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 pos(240 + 300 * i, 800);
        ControlData::createSprite(this, "3/3_nb0.png", pos, 1);
        ControlData::createButton(menu, &arrButton[i], "3/3_nb1.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 160, pos, 3);
        arrLabel[i]->setColor(eng::colors::Black);
    }
}

void S003::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    CodeBoxes::stepDigit(arrLabel[item->getTag()]);
    if (isCheckWin()) {
        isDone = true;
        sendNextLevel();
    } else {
        // Only a wrong code clicks; the winning tap gets the pass sound.
        isDone = false;
        ControlAudio::runSoundButtonNumber();
    }
}

bool S003::isCheckWin() {
    return CodeBoxes::matches(arrLabel, arrAnswer, 3);
}
