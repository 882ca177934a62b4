#include "levels/S013.h"

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"
#include "levels/shared/NotePaper.h"

namespace {
// The letter boxes and note of level 9, five boxes.
constexpr CodeLock kLock = {
    .symbols = CodeLock::Letters,
    .count = 5,
    .code = {22, 0, 19, 4, 17},  // W A T E R
    .noteTap = CodeLock::OnlyCloses,
    .boxAt = [](int i) { return eng::Vec2(180 + 180 * i, 960); },
    .back = "13/13_txtbox1.png",
    .backZ = 0,
    .button = "13/13_txtbox2.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S013::initGames() {
    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);
    buildLock(kLock, menu);
    addPaperButton(menu, eng::Vec2(700, 1460));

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
    // Makes a second press of the back key return at the top instead of asking for the home screen
    // again.
    isBusy = true;
    ControlData::navigator.show(Navigator::Home);
}
