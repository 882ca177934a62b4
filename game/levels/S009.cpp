#include "levels/S009.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

void S009::initGames() {
    arrAnswer[0] = 14;  // O
    arrAnswer[1] = 13;  // N
    arrAnswer[2] = 4;   // E

    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);

    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 pos(300 + 240 * i, 960);
        ControlData::createSprite(this, "9/9_textbox1.png", pos, 0);
        ControlData::createButton(menu, "9/9_textbox2.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrLabel[i] = CodeBoxes::createLetterLabel(this, 160, pos, 3);
    }

    ControlData::createButton(menu, "img/paper.png", eng::Vec2(700, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper = NotePaper::create(this);
    const char* const lines[4] = {"1=5", "2=10", "3=15", "5=?"};
    for (int i = 0; i < 4; ++i) {
        eng::Label* line = nullptr;
        ControlData::createFontsTTF(spritePaper, &line, 120, eng::Vec2(0.5f, 0.5f),
                                    eng::Vec2(500, 600 - 140 * i), 4);
        line->setString(lines[i]);
        line->setColor(eng::Color3{71, 68, 60});
    }
    NotePaper::fold(spritePaper, 0.8f);
}

void S009::onKeyReleased(eng::KeyCode key) {
    if (isDone) return;
    LevelShell::onKeyReleased(key);
}
