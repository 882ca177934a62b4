#include "levels/S029.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S029::initGamePlay() {
    numItem = 9;
    const int answer[9] = {9, 5, 3, 4, 7, 2, 8, 6, 1};
    for (int i = 0; i < numItem; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 2);

    // Box 0 is the top left; rows go down.
    for (int i = 0; i < numItem; ++i) {
        const eng::Vec2 pos(340 + 200 * (i % 3), 1080 - 200 * (i / 3));
        ControlData::createButton(menu, &arrItems[i], "29/29_0.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 120, pos, 3);
        arrLabel[i]->setColor(eng::colors::Black);
    }

    ControlData::createButton(menu, "img/paper.png", eng::Vec2(900, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper =
        NotePaper::createWithPicture(this, "29/29_tips.png", eng::Vec2(500, 368), 3, 0.8f);
}

void S029::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    // Unlike level 22, the click comes first, even for the tap that only
    // closes the note.
    ControlAudio::runSoundButtonNumber();
    if (NotePaper::hideIfShown(spritePaper)) return;
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

void S029::buttonPaper(eng::MenuItem* /*item*/) {
    if (isBusy || isDone) return;
    NotePaper::toggle(spritePaper);
    ControlAudio::runSoundButton();
}

bool S029::isCheckWin() {
    return CodeBoxes::matches(arrLabel, arrAnswer, numItem);
}
