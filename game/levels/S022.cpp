#include "levels/S022.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"
#include "levels/shared/NotePaper.h"

namespace {
// With the note shown, a box tap only closes it, silently.
constexpr CodeLock kLock = {
    .count = 3,
    .code = {5, 5, 2},
    .noteTap = CodeLock::OnlyCloses,
    .paperClicks = true,
    .boxAt = [](int i) { return eng::Vec2(340 + 200 * i, 960); },
    .back = "22/22_3.png",
    .backZ = 1,
    .button = "22/22_%d.png",
    .labelSize = 160,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S022::initGamePlay() {
    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);
    buildLock(kLock, menu);
    addPaperButton(menu, eng::Vec2(900, 1460));

    spritePaper =
        NotePaper::createWithPicture(this, "22/22_tips.png", eng::Vec2(500, 360), 4, 0.8f);
}
