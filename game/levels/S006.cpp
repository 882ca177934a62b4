#include "levels/S006.h"

#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"

namespace {
constexpr int kTopRow[4] = {1, 2, 3, 4};
// Nothing computes the sum, so a change to either row needs a matching change to the lock's code.
constexpr int kBottomRow[4] = {7, 5, 1, 5};
const eng::Color3 kRowColour{112, 77, 42};

float columnX(int i) {
    // Columns 0 to 3 fall at x = 180, 420, 660 and 900.
    return 180 + 240 * i;
}

// The code is the sum of the two rows, 8749.
constexpr CodeLock kLock = {
    .count = 4,
    .code = {8, 7, 4, 9},
    .boxAt = [](int i) { return eng::Vec2(columnX(i), 860); },
    .back = "6/6_nb0.png",
    .backZ = 2,
    .button = "6/6_nb1.png",
    .labelSize = 160,
    .labelZ = 4,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S006::initGames() {
    backdrop::add(this, 1);

    for (int i = 0; i < 4; ++i)
        CodeLock::digitLabel(this, 160, eng::Vec2(columnX(i), 1140), 2, kTopRow[i])
            ->setColor(kRowColour);
    for (int i = 0; i < 4; ++i)
        CodeLock::digitLabel(this, 160, eng::Vec2(columnX(i), 540), 2, kBottomRow[i])
            ->setColor(kRowColour);

    buildLock(kLock, widgets::addMenu(this, 3));
}
