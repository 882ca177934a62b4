/*
 * A sliding puzzle on nine points joined by lines. Invisible buttons stay on the points and report
 * taps, while the visible sprites move; arrIndex links the two by naming the piece on each point.
 * A tap next to the empty point exchanges the two pieces, moves varEmpty and then tests for the
 * win.
 */
#include "levels/S020.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

void S020::initGames() {
    numPoint = 9;
    numLine = 14;
    const eng::Vec2 points[9] = {{232, 1048}, {532, 1140}, {830, 1048}, {404, 856}, {668, 862},
                                 {180, 652},  {432, 580},  {648, 580},  {896, 660}};
    const std::pair<float, float> lines[14] = {{0, 1}, {0, 3}, {0, 5}, {1, 2}, {1, 3},
                                               {1, 4}, {2, 4}, {2, 8}, {3, 4}, {3, 6},
                                               {4, 7}, {5, 6}, {6, 7}, {7, 8}};
    for (int i = 0; i < numPoint; ++i) arrPoint[i] = points[i];
    for (int i = 0; i < numLine; ++i) arrLine[i] = lines[i];

    backdrop::add(this, 0);
    ControlData::createSprite(this, "20/20_pattern.png", eng::Vec2(540, 860), 1);
    eng::Menu* menu = widgets::addMenu(this, 2);
    // The buttons stay on their points and only catch taps; the sprites move.
    for (int i = 0; i < numPoint; ++i) {
        ControlData::createButton(menu, &arrItems[i], spatial::imageName("20/20_%d.png", i),
                                  arrPoint[i], i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrItems[i]->setOpacity(0);
    }
    for (int i = 0; i < numPoint; ++i) {
        ControlData::createSprite(this, &arrSprite[i], spatial::imageName("20/20_%d.png", i),
                                  arrPoint[i], 5);
    }
    // The empty piece is a hidden sprite that swaps like the others, so a slide needs no special
    // case.
    arrSprite[8]->setVisible(false);

    for (int i = 0; i < numPoint; ++i) arrIndex[i] = i;
    // The swaps need arrIndex filled first. Points 0 to 7 end up with pieces 4, 5, 6, 7, 0, 1, 2,
    // 3, and point 8 stays empty.
    swapTowItem(0, 4);
    swapTowItem(1, 5);
    swapTowItem(2, 6);
    swapTowItem(3, 7);
    varEmpty = 8;
}

void S020::buttonGames(eng::MenuItem* item) {
    if (isBusy) return;
    header->buttonTouch();
    ControlAudio::runSoundButtonNumber();
    int t = item->getTag();
    eng::logDebug("AAAA %d", t);
    // With the empty point at 8, only taps on 2 and 7 slide, through the lines {2, 8} and {7, 8}.
    if (t != varEmpty && isCanDraw(t, varEmpty)) {
        swapTowItem(t, varEmpty);
        varEmpty = t;
        isWin();
    }
}

bool S020::isCanDraw(int a, int b) const {
    // Line ends are stored as floats; such small whole numbers are exact, so == is enough.
    float fa = static_cast<float>(a);
    float fb = static_cast<float>(b);
    for (int i = 0; i < numLine; ++i) {
        const auto& [p, q] = arrLine[i];
        if ((p == fa && q == fb) || (p == fb && q == fa)) return true;
    }
    return false;
}

// A new slide stops the running one, so it starts from where the sprite is.
void S020::swapTowItem(int a, int b) {
    eng::Sprite* onA = arrSprite[arrIndex[a]];
    eng::Sprite* onB = arrSprite[arrIndex[b]];
    onA->stopAllActions();
    onB->stopAllActions();
    onA->runAction(eng::MoveTo::create(0.2f, arrPoint[b]));
    onB->runAction(eng::MoveTo::create(0.2f, arrPoint[a]));
    std::swap(arrIndex[a], arrIndex[b]);
}

void S020::isWin() {
    // This includes point 8, so the empty point must be back there as well.
    for (int i = 0; i < numPoint; ++i) {
        if (arrIndex[i] != i) return;
    }
    isDone = true;
    sendNextLevel();
}
