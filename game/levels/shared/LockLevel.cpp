#include "levels/shared/LockLevel.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "levels/shared/NotePaper.h"

void LockLevel::buildLock(const CodeLock& row, eng::Menu* menu) {
    row_ = &row;
    row.copyCode(arrAnswer);
    row.build(this, menu, arrLabel, arrItems, [this](eng::MenuItem* item) { buttonPlay(item); });
}

void LockLevel::addPaperButton(eng::Menu* menu, eng::Vec2 pos) {
    ControlData::createButton(menu, "img/paper.png", pos, 0,
                              [this](eng::MenuItem* item) { buttonPaper(item); });
}

void LockLevel::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    const CodeLock& row = *row_;
    if (spritePaper && spritePaper->isVisible()) {
        if (row.noteTap == CodeLock::ClicksAndCloses) ControlAudio::runSoundButtonNumber();
        NotePaper::hideIfShown(spritePaper);
        if (row.noteTap != CodeLock::ClosesAndCounts) return;
    }
    if (row.winningTapClicks) ControlAudio::runSoundButtonNumber();
    row.step(arrLabel[item->getTag()]);
    isDone = isCheckWin();
    if (isDone)
        sendNextLevel();
    else if (!row.winningTapClicks)
        ControlAudio::runSoundButtonNumber();
}

void LockLevel::buttonPaper(eng::MenuItem* /*item*/) {
    if (isBusy || isDone) return;
    if (row_->paperClicks) ControlAudio::runSoundButton();
    NotePaper::toggle(spritePaper);
}

bool LockLevel::isCheckWin() {
    return CodeLock::reads(arrLabel, arrAnswer, row_->count);
}

bool LockLevel::onTouchBegan(eng::Touch& /*t*/) {
    if (touchReachesPuzzle()) hideNote();
    return false;
}

void LockLevel::onKeyReleased(eng::KeyCode key) {
    if (isBusy) return;
    LevelShell::onKeyReleased(key);
    hideNote();
}

void LockLevel::hideNote() {
    if (spritePaper) NotePaper::hideIfShown(spritePaper);
}
