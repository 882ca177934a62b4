#include "levels/S030.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S030::initGames() {
    backdrop::add(this, 0);
    ControlData::createSprite(this, "30/30_tips.png", eng::Vec2(240, 660), 0);

    eng::Menu* menu = widgets::addMenu(this, 3);

    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 pos(240 + 200 * i, 840);
        ControlData::createSprite(this, "30/30_0.png", pos, 2);
        ControlData::createButton(menu, "30/30_1.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonRef(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 160, pos, 4, 1);
        arrLabel[i]->setColor(eng::colors::Black);
    }

    ControlData::createButton(menu, "img/paper.png", eng::Vec2(700, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper =
        NotePaper::createWithPicture(this, "30/30_tips2.png", eng::Vec2(500, 386), 3, 1.0f);
}

void S030::buttonRef(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    // Here the tap that closes the note also counts.
    NotePaper::hideIfShown(spritePaper);
    ControlAudio::runSoundButtonNumber();
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

void S030::buttonPaper(eng::MenuItem* /*item*/) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButton();
    NotePaper::toggle(spritePaper);
}

bool S030::isCheckWin() {
    const int code[4] = {6, 6, 4, 2};
    return CodeBoxes::matches(arrLabel, code, 4);
}
