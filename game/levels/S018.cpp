#include "levels/S018.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
// Letters count from A = 0, so 7 is H and 19 is T.
constexpr CodeLock kLock = {
    .symbols = CodeLock::Letters,
    .count = 6,
    .code = {7, 14, 19, 3, 14, 6},  // H O T D O G
    .boxAt = [](int i) { return eng::Vec2(190 + 140 * i, 600); },
    .back = "18/18_1.png",
    .backZ = 1,
    .button = "18/18_2.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S018::initGames() {
    backdrop::add(this, 0);
    eng::Sprite* riddle = nullptr;
    ControlData::createSprite(this, &riddle, "18/18_tips.png", eng::Vec2(540, 1012), 0);
    riddle->setScale(0.8f);
    buildLock(kLock, widgets::addMenu(this, 2));
}
