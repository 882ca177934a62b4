/*
 * Sets up a nine-digit lock with a note and passes its taps to CodeLock. A box tap goes from
 * buttonPlay to kLock.tap, which steps the label and then calls back isCheckWin to decide whether
 * the level is won.
 */
#include "levels/S029.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/CodeLock.h"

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
    numItem = kLock.count;
    // isCheckWin compares the labels with this copy, so it must be filled before the first tap.
    kLock.copyCode(arrAnswer);

    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 2);
    kLock.build(this, menu, arrLabel, arrItems, [this](eng::MenuItem* item) { buttonPlay(item); });
    ControlData::createButton(menu, "img/paper.png", eng::Vec2(900, 1460), 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });

    spritePaper =
        NotePaper::createWithPicture(this, "29/29_tips.png", eng::Vec2(500, 368), 3, 0.8f);
}

void S029::buttonPlay(eng::MenuItem* item) {
    // The button's tag is its box number, the same index under which build stored the label.
    kLock.tap(*this, arrLabel[item->getTag()], spritePaper);
}

void S029::buttonPaper(eng::MenuItem* /*item*/) {
    kLock.tapPaper(*this, spritePaper);
}

bool S029::isCheckWin() {
    return CodeLock::reads(arrLabel, arrAnswer, numItem);
}
