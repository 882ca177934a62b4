#include "levels/S012.h"

#include <string>

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S012::initGamePlay() {
    const int answer[4] = {2, 4, 8, 5};
    for (int i = 0; i < 4; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 1);
    ControlData::createSprite(this, "12/12_tips.png", eng::Vec2(540, 960), 1);

    eng::Menu* menu = widgets::addMenu(this, 0);

    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 pos(240 + 200 * i, 720);
        ControlData::createSprite(this, "12/12_" + std::to_string(i) + ".png", pos, 1);
        ControlData::createButton(menu, &arrItems[i], "12/12_numberbox.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonPlay(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 120, pos, 3);
    }
}
