#include "levels/S014.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S014::initGamePlay() {
    const int answer[4] = {2, 4, 2, 8};
    for (int i = 0; i < 4; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 1);
    ControlData::createSprite(this, "14/14_tips.png", eng::Vec2(540, 1080), 1);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 pos(240 + 200 * i, 800);
        ControlData::createSprite(this, "14/14_0.png", pos, 1);
        ControlData::createButton(menu, &arrItems[i], "14/14_1.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 120, pos, 3);
        arrLabel[i]->setColor(eng::colors::Black);
    }
}
