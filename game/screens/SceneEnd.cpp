#include "screens/SceneEnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/Widgets.h"

namespace {
constexpr float kBoxStep = 0.025f;
constexpr int kBoxOpenStep = 16;
constexpr int kBoxLastStep = 17;
}  // namespace

// varLevelPlay already names the level after the one just completed.
void SceneEnd::initStartXX() {
    isBusy = true;
    indexBoxAni = 0;
    timeBoxAni = 0.f;
    // The screen's own backdrop, below everything, over every screen shape.
    ControlData::createSprite(this, "end/end_bg.png", 2, eng::Vec2(540, 960), -1);
    ControlData::createSprite(this, &spriteBox, "end/end_box0.png", eng::Vec2(472, 800), 0);
    spriteBox->setScale(1.7f);
    // With varLevelPlay one ahead, this fires after levels 4, 9, 14 and so on.
    if (ControlData::varLevelPlay % 5 == 0)
        TradeHelper::sendAnalysisData(ControlData::varLevelPlay);
    if (ControlData::varLevel <= 4) TradeHelper::showBanner(false);
    purgeUnusedTextures();
    isBusy = false;
}

void SceneEnd::updateTick(float dt) {
    if (isBusy) return;
    updateBoxAni(dt);
}

// Works before the box has opened too, when there is no home button yet; buttonHome ignores its
// item, so null is fine.
void SceneEnd::onKeyReleased(eng::KeyCode /*key*/) {
    if (isBusy) return;
    buttonHome(nullptr);
}

// One step per call: the box shakes (box1, box0, box2, box0, four times)
// and opens on step 16.
void SceneEnd::updateBoxAni(float dt) {
    // Step 17 changes no picture; it leaves the index at 18, where this check ends the animation.
    if (indexBoxAni > kBoxLastStep) return;
    timeBoxAni += dt;
    if (timeBoxAni <= kBoxStep) return;
    const int n = indexBoxAni;
    indexBoxAni = n + 1;
    // The surplus time is carried over: with ticks of 0.02 s the first does nothing, the second
    // reaches 0.04, plays a step and leaves 0.015. A long tick still plays only one step, and the
    // calls after it catch up.
    timeBoxAni -= kBoxStep;
    if (n == kBoxOpenStep) {
        spriteBox->setTexture("end/end_box3.png");
        showBoxBonus();
    } else if (n < kBoxOpenStep) {
        // Odd steps show box0 and even ones alternate, so step 4 gives box1 and step 6 gives box2.
        if (n % 2 == 1)
            spriteBox->setTexture("end/end_box0.png");
        else if (n % 4 == 0)
            spriteBox->setTexture("end/end_box1.png");
        else
            spriteBox->setTexture("end/end_box2.png");
    }
}

void SceneEnd::showBoxBonus() {
    if (ControlData::wallet.payLevelBonus(ControlData::varLevelPlay)) {
        ControlAudio::runSoundOpendoorCoins();

        eng::Sprite* light = nullptr;
        ControlData::createSprite(this, &light, "end/end_light.png", eng::Vec2(540, 1200), 3);
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.5f, 90.f)));
        ControlData::createSprite(this, "end/end_spotslight.png", eng::Vec2(540, 1200), 3);
        ControlData::createSprite(this, "end/end_coinreward.png", eng::Vec2(540, 1200), 3);

        widgets::addLabel(this, 140, widgets::kCentred, eng::Vec2(540, 1160), 4,
                          "+" + std::to_string(Wallet::kLevelBonus),
                          eng::Color4{255, 255, 255, 255})
            ->enableOutline(widgets::kBlack, 4);
        // Out of the box towards where the coin count stands on the next
        // screen; the balance is already paid.
        widgets::flyCoins(this, eng::Vec2(540, 1200), eng::Vec2(340, 1820), 6);
    } else {
        ControlAudio::runSoundOpendoor();
    }

    char picture[32];
    std::snprintf(picture, sizeof picture, "end/end_e%ld.png", lrand48() % 3);
    ControlData::createSprite(this, picture, eng::Vec2(540, 1600), 3);

    if (ControlData::varLevelPlay > 31) showFinale();

    eng::Menu* menu = widgets::addMenu(this, 0);
    ControlData::createButton(menu, "end/end_btn_home.png", eng::Vec2(340, 600), 10,
                              [this](eng::MenuItem* it) { buttonHome(it); });
    ControlData::createButton(menu, "end/end_btn_next.png", eng::Vec2(740, 600), 10,
                              [this](eng::MenuItem* it) { buttonNext(it); });
}

// After the last level: a ribbon over the top of the screen that says so.
void SceneEnd::showFinale() {
    eng::Sprite* ribbon = nullptr;
    ControlData::createSprite(this, &ribbon, "end/end_finale.png", eng::Vec2(540, 1810), 5);
    eng::Label* text = widgets::addLabel(this, 64, widgets::kCentred, eng::Vec2(540, 1818), 6,
                                         "Every puzzle solved!", eng::Color4{255, 255, 255, 255});
    text->enableOutline(eng::Color4{120, 62, 20, 255}, 4);
    for (eng::Node* n : {static_cast<eng::Node*>(ribbon), static_cast<eng::Node*>(text)}) {
        n->setOpacity(0);
        n->runAction(eng::FadeIn::create(0.5f));
    }
}

void SceneEnd::buttonHome(eng::MenuItem* /*item*/) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    // The first level whose completion passes this check is level 2, which leaves varLevelPlay at
    // 3.
    if (ControlData::varLevelPlay >= 3) TradeHelper::showIntertitial();
    isBusy = true;
    ControlData::navigator.show(Navigator::Home);
}

void SceneEnd::buttonNext(eng::MenuItem* /*item*/) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    if (ControlData::varLevelPlay >= 3) TradeHelper::showIntertitial();
    isBusy = true;
    // Every third level, until the player has rated, the rate dialog comes
    // first and routes on by itself.
    if (ControlData::varLevelPlay % 3 != 0 || ControlData::getIsRate())
        ControlData::sendLevel(ControlData::varLevelPlay);
    else
        ControlData::navigator.show(Navigator::Rate);
}
