#include "levels/S014.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
// The lock of level 12 with another code and art.
constexpr CodeLock kLock = {
    .count = 4,
    .code = {2, 4, 2, 8},
    .boxAt = [](int i) { return eng::Vec2(240 + 200 * i, 800); },
    .back = "14/14_0.png",
    .backZ = 1,
    .button = "14/14_1.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S014::initGamePlay() {
    backdrop::add(this, 1);
    ControlData::createSprite(this, "14/14_tips.png", eng::Vec2(540, 1080), 1);
    buildLock(kLock, widgets::addMenu(this, 2));
}
