#include "levels/S031.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S031::initGamePlay() {
    numItem = 5;
    const int answer[5] = {6, 2, 8, 5, 9};
    for (int i = 0; i < numItem; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 2);

    eng::Label* riddle = nullptr;
    ControlData::createFontsTTF(this, &riddle, 120, eng::Vec2(0.5f, 0.5f), eng::Vec2(540, 1100), 3);
    riddle->setString("?2859");
    riddle->setColor(eng::Color3{112, 77, 42});

    for (int i = 0; i < numItem; ++i) {
        const eng::Vec2 pos(180 + 180 * i, 800);
        ControlData::createSprite(this, "31/31_0.png", pos, 1);
        ControlData::createButton(menu, &arrItems[i], "31/31_1.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 120, pos, 3);
        arrLabel[i]->setColor(eng::Color3{78, 55, 31});
    }
}

void S031::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

bool S031::isCheckWin() {
    return CodeBoxes::matches(arrLabel, arrAnswer, numItem);
}
