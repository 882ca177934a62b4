#include "levels/S015.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S015::initGames() {
    numLetter = 9;
    const eng::Vec2 points[9] = {{300, 880}, {460, 880}, {620, 880}, {780, 880}, {220, 640},
                                 {380, 640}, {540, 640}, {700, 640}, {860, 640}};
    const int answer[9] = {15, 8, 13, 4, 0, 15, 15, 11, 4};  // PINE APPLE
    for (int i = 0; i < numLetter; ++i) {
        arrPoint[i] = points[i];
        arrAnswer[i] = answer[i];
    }

    backdrop::add(this, 0);
    ControlData::createSprite(this, "15/15_pic1.png", eng::Vec2(300, 1160), 0);
    ControlData::createSprite(this, "15/15_pic2.png", eng::Vec2(800, 1160), 0);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < numLetter; ++i) {
        ControlData::createSprite(this, "15/15_0.png", arrPoint[i], 0);
        ControlData::createButton(menu, "15/15_1.png", arrPoint[i], i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrLabel[i] = CodeBoxes::createLetterLabel(this, 120, arrPoint[i], 3);
    }
}
