#include "levels/S031.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
constexpr CodeLock kLock = {
    .count = 5,
    .code = {6, 2, 8, 5, 9},
    .boxAt = [](int i) { return eng::Vec2(180 + 180 * i, 800); },
    .back = "31/31_0.png",
    .backZ = 1,
    .button = "31/31_1.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::Color3{78, 55, 31},
};
}  // namespace

void S031::initGamePlay() {
    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 2);

    // The riddle: the first digit is the one to find.
    eng::Label* riddle = nullptr;
    ControlData::createFontsTTF(this, &riddle, 120, eng::Vec2(0.5f, 0.5f), eng::Vec2(540, 1100), 3);
    riddle->setString("?2859");
    riddle->setColor(eng::Color3{112, 77, 42});

    buildLock(kLock, menu);
}
