#include "levels/S030.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"
#include "levels/shared/NotePaper.h"

namespace {
// The boxes count from 1, and the tap that closes the note also counts.
constexpr CodeLock kLock = {
    .count = 4,
    .code = {6, 6, 4, 2},
    .first = 1,
    .noteTap = CodeLock::ClosesAndCounts,
    .paperClicks = true,
    .boxAt = [](int i) { return eng::Vec2(240 + 200 * i, 840); },
    .back = "30/30_0.png",
    .backZ = 2,
    .button = "30/30_1.png",
    .labelSize = 160,
    .labelZ = 4,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S030::initGames() {
    backdrop::add(this, 0);
    ControlData::createSprite(this, "30/30_tips.png", eng::Vec2(240, 660), 0);

    eng::Menu* menu = widgets::addMenu(this, 3);
    buildLock(kLock, menu);
    addPaperButton(menu, eng::Vec2(700, 1460));

    spritePaper =
        NotePaper::createWithPicture(this, "30/30_tips2.png", eng::Vec2(500, 386), 3, 1.0f);
}
