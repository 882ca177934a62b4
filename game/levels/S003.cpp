#include "levels/S003.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
// Only a wrong code clicks; the winning tap gets the pass sound alone.
constexpr CodeLock kLock = {
    .count = 3,
    .code = {6, 4, 5},
    .winningTapClicks = false,
    .boxAt = [](int i) { return eng::Vec2(240 + 300 * i, 800); },
    .back = "3/3_nb0.png",
    .backZ = 1,
    .button = "3/3_nb1.png",
    .labelSize = 160,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S003::initGamePlay() {
    backdrop::add(this, 0);
    ControlData::createSprite(this, "3/3_tips.png", eng::Vec2(800, 1200), 1);
    buildLock(kLock, widgets::addMenu(this, 2));
}
