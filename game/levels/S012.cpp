#include "levels/S012.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
// Each box has a picture of its own.
constexpr CodeLock kLock = {
    .count = 4,
    .code = {2, 4, 8, 5},
    .boxAt = [](int i) { return eng::Vec2(240 + 200 * i, 720); },
    .back = "12/12_%d.png",
    .backZ = 1,
    .button = "12/12_numberbox.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = std::nullopt,  // the label's own
};
}  // namespace

void S012::initGamePlay() {
    backdrop::add(this, 1);
    ControlData::createSprite(this, "12/12_tips.png", eng::Vec2(540, 960), 1);
    buildLock(kLock, widgets::addMenu(this, 0));
}
