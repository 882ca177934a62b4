#include "levels/S013.h"

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S013::initGames() {
    const int answer[5] = {22, 0, 19, 4, 17};  // W A T E R
    for (int i = 0; i < 5; ++i) arrAnswer[i] = answer[i];

    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 5; ++i) {
        const eng::Vec2 pos(180 + 180 * i, 960);
        ControlData::createSprite(this, "13/13_txtbox1.png", pos, 0);
        ControlData::createButton(menu, "13/13_txtbox2.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrLabel[i] = CodeBoxes::createLetterLabel(this, 120, pos, 3);
    }

    ControlData::createButton(menu, "img/paper.png", eng::Vec2(700, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper = NotePaper::create(this);
    eng::Label* formula = nullptr;
    ControlData::createFontsTTF(spritePaper, &formula, 320, eng::Vec2(0.5f, 0.5f),
                                eng::Vec2(500, 380), 4);
    formula->setString("H2O");
    formula->setColor(eng::Color3{71, 68, 60});
    NotePaper::fold(spritePaper, 0.8f);
}

// The back key leaves this level for the home screen.
void S013::onKeyReleased(eng::KeyCode /*key*/) {
    if (isBusy || isDone) return;
    header->buttonBack();
    NotePaper::hideIfShown(spritePaper);
    isBusy = true;
    ControlData::navigator.show(Navigator::Home);
}
