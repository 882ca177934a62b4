#include "levels/S018.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S018::initGames() {
    const int answer[6] = {7, 14, 19, 3, 14, 6};  // HOTDOG
    for (int i = 0; i < 6; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 0);
    eng::Sprite* riddle = nullptr;
    ControlData::createSprite(this, &riddle, "18/18_tips.png", eng::Vec2(540, 1012), 0);
    riddle->setScale(0.8f);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 6; ++i) {
        const eng::Vec2 pos(190 + 140 * i, 600);
        ControlData::createSprite(this, "18/18_1.png", pos, 1);
        ControlData::createButton(menu, "18/18_2.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrLabel[i] = CodeBoxes::createLetterLabel(this, 120, pos, 3);
    }
}
