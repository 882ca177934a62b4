/*
 * Builds a row of five lamp buttons under a number and moves on once the lit pattern is right. A
 * tap toggles one lamp and then tests the whole row, so the order of taps does not matter.
 */
#include "levels/S004.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LampGrid.h"

void S004::initGames() {
    backdrop::add(this, 1);

    eng::Label* number = nullptr;
    ControlData::createFontsTTF(this, &number, 200, eng::Vec2(0.5f, 0.5f), eng::Vec2(540, 600), 2);
    number->setString("125");
    number->setColor(eng::Color3{112, 77, 42});

    eng::Menu* menu = widgets::addMenu(this, 3);
    // The lit lamps share the menu's z but come after it, so they cover the buttons.
    lamps::buildLamps(
        this, menu, {"4/4_bc.png", 2, "4/4_bg.png", "4/4_b_br.png", 3}, 5,
        [](int i) { return eng::Vec2(180 + 180 * i, 1000); }, arrLight,
        [this](eng::MenuItem* item) { buttonGames(item); });
}

void S004::buttonGames(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    lamps::toggle(arrLight[item->getTag()]);
    using lamps::isOn;
    // The pattern is exact: lighting all five lamps gets past this line but returns at the next,
    // because 2 and 3 must be dark.
    if (!isOn(arrLight[0]) || !isOn(arrLight[1]) || !isOn(arrLight[4])) return;
    if (isOn(arrLight[2]) || isOn(arrLight[3])) return;
    isDone = true;
    sendNextLevel();
}
