#include "frame/LevelShell.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "screens/SceneEnd.h"

void LevelShell::initStartXX() {
    isBusy = true;
    isDone = false;
    header = LayerHeader::create(this);
    initPuzzle();
    // The previous scene's images go once this one's are loaded.
    purgeUnusedTextures();
    afterBuild();
    isBusy = false;
}

void LevelShell::updateTick(float dt) {
    if (isBusy || !header) return;
    header->updateSchedule(dt);
}

void LevelShell::onKeyReleased(eng::KeyCode /*key*/) {
    if (isBusy || !header) return;
    header->buttonBack();
}

bool LevelShell::onTouchBegan(eng::Touch& /*t*/) {
    // A touch that reaches the level closes an open dialog; the puzzle
    // itself is played through menu buttons, so the touch is not claimed.
    touchReachesPuzzle();
    return false;
}

bool LevelShell::touchReachesPuzzle() {
    if (isBusy || !header || header->isBusy) return false;
    header->buttonTouch();
    return true;
}

void LevelShell::sendNextLevel() {
    ControlAudio::runSoundPass();
    isBusy = true;
    if (header) header->setGameover();
    ControlData::varLevelPlay += 1;
    // An action on the level itself, so leaving the level first cancels it.
    runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
                                         eng::Director::getInstance()->replaceScene(
                                             SceneEnd::createScene());
                                     })}));
}
