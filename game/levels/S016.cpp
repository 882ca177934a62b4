/*
 * Shows a sum made of matchsticks, from which the player takes two sticks per try. Stick i is
 * segment i % 7 of digit i / 7, and this number is also its tag and array index. The second
 * removal decides the try: either both solution sticks are gone and the level is won, or the
 * starting picture comes back.
 */
#include "levels/S016.h"

#include <algorithm>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"

namespace {
bool isMissing(int stick) {
    return std::find(std::begin(S016::kMissing), std::end(S016::kMissing), stick) !=
           std::end(S016::kMissing);
}
}  // namespace

void S016::initGames() {
    backdrop::add(this, 1);

    // top, middle, bottom, upper left, upper right, lower left, lower right
    const eng::Vec2 segments[7] = {{0, 120}, {0, 0},     {0, -120}, {-60, 60},
                                   {60, 60}, {-60, -60}, {60, -60}};
    const int rotations[7] = {90, 90, 90, 0, 0, 0, 0};
    const eng::Vec2 digits[6] = {{200, 1080}, {360, 1080}, {720, 1080},
                                 {880, 1080}, {540, 660},  {720, 660}};
    for (int s = 0; s < 7; s++) {
        arrSegment[s] = segments[s];
        arrRotation[s] = rotations[s];
    }
    for (int d = 0; d < 6; d++) arrDigit[d] = digits[d];

    eng::Menu* menu = widgets::addMenu(this, 3);
    for (int i = 0; i < numStick; i++) {
        int s = i % 7;
        // Stick 17 is segment 3 of digit 2: (720, 1080) + (-60, 60) gives (660, 1140).
        eng::Vec2 place = arrDigit[i / 7] + arrSegment[s];
        ControlData::createButton(menu, &arrItems[i], "16/16_1.png", place, i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrItems[i]->setRotation(arrRotation[s]);
        // Missing sticks get no groove, so the board does not show where they would be.
        if (!isMissing(i)) {
            eng::Sprite* groove = nullptr;
            ControlData::createSprite(this, &groove, "16/16_0.png", place, 1);
            groove->setRotation(arrRotation[s]);
        }
    }

    eng::Sprite* bar = nullptr;
    // This upright stick and the turned one on the same spot form the plus sign; the two turned
    // sticks further down form the equals sign. None of them is a button, so they cannot be
    // removed.
    ControlData::createSprite(this, "16/16_1.png", eng::Vec2(540, 1080), 4);
    ControlData::createSprite(this, &bar, "16/16_1.png", eng::Vec2(540, 1080), 4);
    bar->setRotation(90);
    ControlData::createSprite(this, &bar, "16/16_1.png", eng::Vec2(300, 700), 4);
    bar->setRotation(90);
    ControlData::createSprite(this, &bar, "16/16_1.png", eng::Vec2(300, 620), 4);
    bar->setRotation(90);

    for (int stick : kMissing) {
        arrItems[stick]->setEnabled(false);
        arrItems[stick]->setVisible(false);
    }
    // Must follow the loop that hides the missing sticks, or a reset would bring them into view.
    for (int i = 0; i < numStick; i++) arrVisibleBegin[i] = arrItems[i]->isVisible();
    varRemove = 0;
}

void S016::buttonGames(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    eng::MenuItem* stick = arrItems[item->getTag()];
    if (!stick->isVisible()) return;
    stick->setVisible(false);  // stays enabled; hidden, it takes no taps
    // The old count is tested: the first removal sees 0 and returns, the second sees 1 and goes on
    // to the check.
    if (varRemove++ == 0) return;

    // The second stick of the try decides it.
    if (arrItems[kSolution[0]]->isVisible() || arrItems[kSolution[1]]->isVisible()) {
        resetGame();
        return;
    }
    isDone = true;
    sendNextLevel();
}

void S016::resetGame() {
    varRemove = 0;
    // Restores the saved state rather than showing every stick, so the missing ones stay hidden.
    for (int i = 0; i < numStick; i++) arrItems[i]->setVisible(arrVisibleBegin[i]);
}
