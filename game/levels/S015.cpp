#include "levels/S015.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
// PINE on the upper row, APPLE on the lower one.
constexpr eng::Vec2 kPoints[9] = {{300, 880}, {460, 880}, {620, 880}, {780, 880}, {220, 640},
                                  {380, 640}, {540, 640}, {700, 640}, {860, 640}};

// Letters count from A = 0: the first four numbers spell PINE at points 0 to 3, the other five
// APPLE at points 4 to 8.
constexpr CodeLock kLock = {
    .symbols = CodeLock::Letters,
    .count = 9,
    .code = {15, 8, 13, 4, 0, 15, 15, 11, 4},
    .boxAt = [](int i) { return kPoints[i]; },
    .back = "15/15_0.png",
    .backZ = 0,
    .button = "15/15_1.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S015::initGames() {
    backdrop::add(this, 0);
    ControlData::createSprite(this, "15/15_pic1.png", eng::Vec2(300, 1160), 0);
    ControlData::createSprite(this, "15/15_pic2.png", eng::Vec2(800, 1160), 0);
    buildLock(kLock, widgets::addMenu(this, 2));
}
