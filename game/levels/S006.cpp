#include "levels/S006.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeBoxes.h"

namespace {
constexpr int kTopRow[4] = {1, 2, 3, 4};
constexpr int kBottomRow[4] = {7, 5, 1, 5};
constexpr int kSum[4] = {8, 7, 4, 9};
const eng::Color3 kRowColour{112, 77, 42};

float columnX(int i) {
    return 180 + 240 * i;
}
}  // namespace

void S006::initGames() {
    backdrop::add(this, 1);

    for (int i = 0; i < 4; ++i) {
        CodeBoxes::createDigitLabel(this, 160, eng::Vec2(columnX(i), 1140), 2, kTopRow[i])
            ->setColor(kRowColour);
    }
    for (int i = 0; i < 4; ++i) {
        CodeBoxes::createDigitLabel(this, 160, eng::Vec2(columnX(i), 540), 2, kBottomRow[i])
            ->setColor(kRowColour);
    }

    eng::Menu* menu = widgets::addMenu(this, 3);

    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 pos(columnX(i), 860);
        ControlData::createSprite(this, "6/6_nb0.png", pos, 2);
        ControlData::createButton(menu, "6/6_nb1.png", pos, i,
                                  [this](eng::MenuItem* item) { buttonRef(item); });
        arrLabel[i] = CodeBoxes::createDigitLabel(this, 160, pos, 4);
        arrLabel[i]->setColor(eng::colors::Black);
    }
}

void S006::buttonRef(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

bool S006::isCheckWin() {
    return CodeBoxes::matches(arrLabel, kSum, 4);
}
