/*
 * Asks for six lights to be tapped in a stored order. varStep is both the number of lights lit so
 * far and the index of the next one expected, so it must return to zero whenever the lights go
 * out.
 */
#include "levels/S011.h"

#include "core/ControlAudio.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LampGrid.h"

void S011::initGames() {
    varStep = 0;
    const int order[6] = {2, 5, 1, 4, 0, 3};
    for (int i = 0; i < 6; i++) arrOrder[i] = order[i];

    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);
    lamps::buildLamps(
        this, menu, {"11/11_black_circle.png", 0, "11/11_gray_ball.png", "11/11_green_ball.png", 3},
        6, [](int i) { return eng::Vec2(140 + 160 * i, 960); }, arrLight,
        [this](eng::MenuItem* item) { buttonGames(item); });
}

void S011::buttonGames(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    int t = item->getTag();
    // Tapping a light that is already on counts as wrong too, since a number occurs once in the
    // order.
    if (t != arrOrder[varStep]) {
        resetAll();  // also loses the lights lit rightly so far
        return;
    }
    arrLight[t]->setVisible(true);
    varStep++;
    if (varStep == 6) {
        isDone = true;
        sendNextLevel();
    }
}

void S011::resetAll() {
    varStep = 0;
    for (eng::Sprite* light : arrLight) light->setVisible(false);
}
