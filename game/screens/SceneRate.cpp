#include "screens/SceneRate.h"

#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/Widgets.h"

namespace {
void addText(eng::Node* parent, const char* text, int size, float y) {
    widgets::addLabel(parent, size, widgets::kCentred, eng::Vec2(540, y), 2, text, widgets::kBlack);
}

eng::Vec2 starPos(int k) {
    // Stars 0 to 4 stand at x 180, 360, 540, 720 and 900, centred on the dialog.
    return eng::Vec2(180.f + 180.f * k, 940);
}
}  // namespace

// No button of this screen clicks.
void SceneRate::initStartXX() {
    isBusy = true;
    ControlData::createSprite(this, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    layerRate = widgets::addDimLayer(this, 160, 0);
    numStar = -1;

    eng::Menu* menu = widgets::addMenu(layerRate, 3);
    menu->setAnchorPoint(eng::Vec2(0, 0));

    ControlData::createSprite(layerRate, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    addText(layerRate, "Are you having fun?", 72, 1240);
    addText(layerRate, "Tap the star to rate us.", 60, 1080);
    for (int k = 0; k < 5; ++k)
        ControlData::createButton(menu, "rate/rate_star0.png", starPos(k), k,
                                  [this](eng::MenuItem* it) { buttonRate(it); });
    ControlData::createButton(menu, "rate/rate_btn_cancel.png", eng::Vec2(540, 720), 0,
                              [this](eng::MenuItem* it) { buttonCloseRate(it); });

    purgeUnusedTextures();
    isBusy = false;
}

void SceneRate::buttonRate(eng::MenuItem* item) {
    if (isBusy) return;
    const int k = item->getTag();
    numStar = k + 1;
    // Tag 2 is three stars and gets the thank-you; tag 3 is four stars and goes on to the
    // recording below. isBusy stays false on the low path, as onTouchBegan needs it to be.
    if (k < 3) {
        // A low rating is thanked for and not recorded: asked again later.
        loadWithNumStar();
        return;
    }
    ControlData::setIsRate(true);
    TradeHelper::showRate();
    isBusy = true;
    ControlData::sendLevel(ControlData::varLevelPlay);
}

void SceneRate::loadWithNumStar() {
    // Also removes the star buttons' menu, which is calling us; it keeps
    // itself alive until its callback returns.
    layerRate->removeAllChildrenWithCleanup(true);
    ControlData::createSprite(layerRate, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    addText(layerRate, "Thank You !", 72, 1240);
    addText(layerRate, "For Your Review.", 60, 1080);
    for (int i = 0; i < 5; ++i) {
        // With numStar 2, stars 0 and 1 are drawn with star1 and the other three with star0.
        if (i < numStar)
            ControlData::createSprite(layerRate, "rate/rate_star1.png", starPos(i), 2);
        else
            ControlData::createSprite(layerRate, "rate/rate_star0.png", starPos(i), 3);
    }
    // The first cancel button went with the layer's children, so a new one is made, this time on
    // the scene itself.
    eng::Menu* menu = widgets::addMenu(this, 0);
    ControlData::createButton(menu, "rate/rate_btn_cancel.png", eng::Vec2(540, 720), 0,
                              [this](eng::MenuItem* it) { buttonCloseRate(it); });
}

void SceneRate::buttonCloseRate(eng::MenuItem* /*item*/) {
    isBusy = true;
    ControlData::sendLevel(ControlData::varLevelPlay);
}

// Once the thank-you shows, a tap anywhere moves on.
bool SceneRate::onTouchBegan(eng::Touch& /*t*/) {
    // Before a star is chosen, a stray touch must not skip the question.
    if (!isBusy && numStar >= 0) {
        isBusy = true;
        ControlData::sendLevel(ControlData::varLevelPlay);
    }
    return false;
}
