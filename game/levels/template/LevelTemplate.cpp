#include "levels/template/LevelTemplate.h"

#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"

// The shell has made the header already; the level adds only its puzzle.
void LevelTemplate::initGamePlay() {
    backdrop::add(this, 0);
    eng::Menu* menu = widgets::addMenu(this, 2);
    ControlData::createButton(menu, "img/img_star.png", eng::Vec2(540, 960), 0,
                              [this](eng::MenuItem* item) { buttonPlay(item); });
    labelTaps = widgets::addLabel(this, 120, widgets::kCentred, eng::Vec2(540, 700), 3, "0",
                                  widgets::kBlack);
}

// Every handler tests the level's gates first; the win sequence locks it.
void LevelTemplate::buttonPlay(eng::MenuItem* /*item*/) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    labelTaps->setString(std::to_string(++varTaps));
    isDone = isCheckWin();
    if (isDone) sendNextLevel();
}

bool LevelTemplate::isCheckWin() const {
    return varTaps >= kTapsToWin;
}
