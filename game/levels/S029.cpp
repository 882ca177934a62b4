#include "levels/S029.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"
#include "levels/shared/NotePaper.h"

namespace {
// Unlike level 22, the click comes first, even for the tap that only
// closes the note. Box 0 is the top left; rows go down.
constexpr CodeLock kLock = {
    .count = 9,
    .code = {9, 5, 3, 4, 7, 2, 8, 6, 1},
    .noteTap = CodeLock::ClicksAndCloses,
    .paperClicks = true,
    .boxAt = [](int i) { return eng::Vec2(340 + 200 * (i % 3), 1080 - 200 * (i / 3)); },
    .button = "29/29_0.png",
    .labelSize = 120,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S029::initGamePlay() {
    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 2);
    buildLock(kLock, menu);
    addPaperButton(menu, eng::Vec2(900, 1460));

    spritePaper =
        NotePaper::createWithPicture(this, "29/29_tips.png", eng::Vec2(500, 368), 3, 0.8f);
}
