#include "levels/S022.h"

#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S022::initGamePlay() {
    const int answer[3] = {5, 5, 2};
    for (int i = 0; i < 3; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 pos(340 + 200 * i, 960);
        ControlData::createSprite(this, "22/22_3.png", pos, 1);
        ControlData::createButton(menu, &arrItems[i], "22/22_" + std::to_string(i) + ".png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 160, pos, 3);
        arrLabel[i]->setColor(eng::colors::Black);
    }

    ControlData::createButton(menu, "img/paper.png", eng::Vec2(900, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper =
        NotePaper::createWithPicture(this, "22/22_tips.png", eng::Vec2(500, 360), 4, 0.8f);
}

void S022::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    // With the note open, a box tap only closes it, silently.
    if (NotePaper::hideIfShown(spritePaper)) return;
    ControlAudio::runSoundButtonNumber();
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

void S022::buttonPaper(eng::MenuItem* /*item*/) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButton();
    NotePaper::toggle(spritePaper);
}

bool S022::isCheckWin() {
    return CodeBoxes::matches(arrLabel, arrAnswer, 3);
}
