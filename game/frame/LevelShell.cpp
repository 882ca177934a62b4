#include "frame/LevelShell.h"

#include <algorithm>
#include <cmath>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"

void LevelShell::initStartXX() {
    isBusy = true;
    isDone = false;
    header = LayerHeader::create(this);
    guardDialogs();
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

// The listener belongs to the header, which lies above every node of the
// level: it is asked after the buttons of the open dialog and of the bar,
// and before the level's own buttons and touch handlers.
void LevelShell::guardDialogs() {
    eng::TouchHandlers guard;
    guard.swallow = true;
    guard.began = [this](eng::Touch&) {
        if (!header->isDialogOpen) return false;
        // Closes the dialog as a touch on the level does, and goes no further.
        touchReachesPuzzle();
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addTouchListener(header, std::move(guard));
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
    // Stored now, not when the next level is entered: an app killed on the
    // complete screen keeps the level it unlocked (after 31 there is none).
    ControlData::saveLevel(std::min(ControlData::varLevelPlay, 31));
    showSolved();
    // An action on the level itself, so leaving the level first cancels it.
    runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::CallFunc::create([] {
                                         ControlData::navigator.show(Navigator::End);
                                     })}));
}

void LevelShell::showSolved() {
    // Above the puzzle, below the header (z 10) and its dialogs.
    constexpr int kZ = 9;
    eng::Sprite* glow = eng::Sprite::create("img/img_box.png");
    // Over the level's own frame, wherever the level placed it.
    eng::Vec2 frameAt(540, 960);
    for (const auto& child : getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child.get());
            s && s->getImagePath() == "img/img_box.png") {
            frameAt = s->getPosition();
            break;
        }
    glow->setPosition(frameAt);
    glow->setColor(eng::Color3{255, 196, 64});
    glow->setOpacity(0);
    addChild(glow, kZ);
    glow->runAction(eng::Sequence::create(
        {eng::FadeIn::create(0.2f), eng::DelayTime::create(0.15f), eng::FadeOut::create(0.5f)}));
    constexpr int kStars = 12;
    const eng::Vec2 middle(540, 900);
    for (int i = 0; i < kStars; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kStars;
        const float reach = (i % 2 == 0) ? 430.f : 330.f;
        eng::Sprite* star = eng::Sprite::create("img/img_star.png");
        star->setPosition(middle);
        addChild(star, kZ);
        star->runAction(eng::MoveTo::create(
            0.7f, middle + eng::Vec2(reach * std::cos(a), reach * std::sin(a))));
        star->runAction(eng::RotateBy::create(0.85f, (i % 2 == 0) ? 180.f : -180.f));
        star->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.45f), eng::FadeOut::create(0.4f)}));
    }
}
