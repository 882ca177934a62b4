#include "frame/LayerHeader.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LevelShell.h"
#include "frame/Widgets.h"

namespace {
using widgets::kBlack;
}  // namespace

LayerHeader* LayerHeader::create(LevelShell* level) {
    LayerHeader* header = new (std::nothrow) LayerHeader(level);
    if (!header) return nullptr;
    header->autorelease();
    return header;
}

LayerHeader::LayerHeader(LevelShell* level) : level_(level) {
    initWithColor(eng::Color4{0, 0, 0, 0}, 1080, 1920);
    isBusy = false;
    isGameOver = false;
    isDialogOpen = false;
    setPosition(eng::Vec2(0, 0));
    sceneParent = level;
    sceneParent->addChild(this, 10);
    initHeader();
}

LayerHeader::~LayerHeader() = default;

void LayerHeader::initHeader() {
    coinsFlownFor_ = ControlData::varJewel;
    auto onBar = [this](eng::MenuItem* item) { buttonHeader(item); };

    ControlData::createSprite(sceneParent, "header/bh_bgcoins.png", eng::Vec2(540, 1820), 3);
    ControlData::createSprite(sceneParent, "header/bh_ic_coins.png", eng::Vec2(340, 1820), 3);
    labelJewel = widgets::addLabel(sceneParent, 60, eng::Vec2(0, 0.5f), eng::Vec2(400, 1820), 3,
                                   widgets::coinsText(), kBlack);

    eng::Menu* bar = widgets::addMenu(this, 3);
    ControlData::createButton(bar, "header/bh_pause.png", eng::Vec2(100, 1820), kPauseButton,
                              onBar);
    ControlData::createButton(bar, "header/bh_add_coins.png", eng::Vec2(740, 1820), kAddCoinsButton,
                              onBar);
    ControlData::createButton(bar, "header/bh_hint.png", eng::Vec2(980, 1820), kHintButton, onBar);
    ControlData::createButton(bar, "header/bh_freecoins.png", eng::Vec2(100, 1640),
                              kFreeCoinsButton, onBar);
    // An invisible tap area over the gift box, which is drawn by spriteGift.
    eng::MenuItem* giftArea = nullptr;
    ControlData::createButton(bar, &giftArea, "img/img_gift0.png", eng::Vec2(980, 1640),
                              kGiftButton, onBar);
    giftArea->setOpacity(0);

    ControlData::createSprite(sceneParent, &spriteGift, "img/img_gift0.png", eng::Vec2(980, 1640),
                              4);
    spriteGift->setTag(giftFrame_);  // see giftFrameStep

    ControlData::createFontsTTF(sceneParent, &labelTimeGift, 48, eng::Vec2(0.5f, 0.5f),
                                eng::Vec2(980, 1600), 6);
    labelTimeGift->setString("0:00:00");
    labelTimeGift->setTextColor(eng::Color4{255, 255, 255, 255});
    labelTimeGift->enableOutline(kBlack, 4);
    // Laid out from the left of a box wider than any countdown, so that the
    // text ends well clear of the screen's edge (the gift box above is drawn
    // over it to match).
    labelTimeGift->setDimensions(220, 0);
    labelTimeGift->setHorizontalAlignment(eng::TextHAlign::Left);

    eng::Label* level = nullptr;
    ControlData::createFontsTTF(sceneParent, &level, 60, eng::Vec2(0.5f, 0.5f),
                                eng::Vec2(540, 1720), 4);
    level->setString("Lv: " + std::to_string(ControlData::varLevelPlay));

    isGiftReady = false;
    timeGiftTick = 2.f;  // the first tick already shows the countdown
}

// Time spent in a dialog is not added to the tick counter. The countdown loses nothing by it, as
// it is worked out from the clock and not from the sum of dt.
void LayerHeader::updateSchedule(float dt) {
    if (isBusy || isGameOver || isDialogOpen) return;
    updateFontsJewel();
    updateAniGift(dt);
}

void LayerHeader::updateFontsJewel() {
    if (ControlData::isJewelUpdate && ControlData::varJewel > coinsFlownFor_) flyCoinsHome();
    coinsFlownFor_ = ControlData::varJewel;
    widgets::refreshCoins(labelJewel);
}

// Above the bar and any dialog, into the coin icon.
void LayerHeader::flyCoinsHome(eng::Vec2 from) {
    widgets::flyCoins(this, from, eng::Vec2(340, 1820), 30);
    coinsFlownFor_ = ControlData::varJewel;
}

// From here on the coin label and the countdown stand still and no new dialog opens. No method of
// this class shown here clears the flag again.
void LayerHeader::setGameover() {
    isGameOver = true;
}

// Back toggles: it closes whichever dialog is open and otherwise opens the pause menu.
void LayerHeader::buttonBack() {
    if (isBusy || isGameOver) return;
    if (isDialogOpen)
        closeDialog();
    else
        initLayerPause();
}

void LayerHeader::buttonTouch() {
    if (isBusy || isGameOver || !isDialogOpen) return;
    closeDialog();
}

void LayerHeader::buttonHeader(eng::MenuItem* item) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    switch (item->getTag()) {
        case kHintButton:
            initLayerHint();
            break;
        case kPauseButton:
            initLayerPause();
            break;
        case kAddCoinsButton:
            // A won level goes on to its complete screen; the shop would
            // route past it and lose the bonus.
            if (isGameOver) break;
            isBusy = true;
            ControlData::navigator.show(Navigator::Shop);
            break;
        case kFreeCoinsButton:
            initLayerWatchAds();
            break;
        case kGiftButton:
            if (isGiftReady && spriteGift->isVisible()) initLayerGift();
            break;
        default:
            break;
    }
}

// --- the dialogs' frame ------------------------------------------------------

void LayerHeader::buttonCloseDialog(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
}

// The icon sprites are children of the dialog layer and go with it, so their pointers are cleared
// along with the layer's. Clearing isDialogOpen lets openDialog accept the next dialog, which is
// why a switch from one dialog to another must close first.
void LayerHeader::closeDialog() {
    isDialogOpen = false;
    if (layerDialog) layerDialog->removeFromParent();
    layerDialog = nullptr;
    spriteMusic = nullptr;
    spriteSound = nullptr;
    dialogName_ = "none";
}

// The gate for all four dialogs. On false nothing was created, and the caller has to return before
// it uses layerDialog. Only the pointer to name is kept, so it must outlive the dialog; the
// callers pass string literals.
bool LayerHeader::openDialog(uint8_t alpha, const char* name) {
    if (isBusy || isGameOver || isDialogOpen) return false;
    isDialogOpen = true;
    layerDialog = widgets::addDimLayer(this, alpha, 20);
    dialogName_ = name;
    return true;
}

const char* LayerHeader::openDialogName() const {
    return dialogName_;
}

void LayerHeader::addTitle(const char* text) {
    widgets::addLabel(layerDialog, 80, widgets::kCentred, eng::Vec2(540, 1220), 4, text, kBlack)
        ->setOpacity(200);
}

void LayerHeader::addMessage(const std::string& text) {
    eng::Label* message = widgets::addLabel(layerDialog, 68, widgets::kCentred,
                                            eng::Vec2(540, 1000), 3, text, kBlack);
    message->setHorizontalAlignment(eng::TextHAlign::Center);
    message->enableBold();
}

// --- the gift box --------------------------------------------------------------

void LayerHeader::updateAniGift(float dt) {
    timeGiftTick += dt;
    if (timeGiftTick < 1.f) return;
    timeGiftTick -= 1.f;

    if (isGiftReady) {
        if (labelTimeGift->isVisible()) labelTimeGift->setVisible(false);
        return;
    }

    const std::optional<int> wait =
        ControlData::wallet.giftWait(eng::Director::getInstance()->now());
    if (!wait) return;  // the clock went back: four hours from now
    if (*wait == 0) {
        isGiftReady = true;
        spriteGift->setVisible(true);
        spriteGift->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(0.1f), eng::CallFunc::create([this] { giftFrameStep(); })})));
        labelTimeGift->setVisible(false);
        return;
    }

    if (!labelTimeGift->isVisible()) labelTimeGift->setVisible(true);
    const int r = *wait;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", r / 3600, r % 3600 / 60, r % 60);
    labelTimeGift->setString(buf);
}

// The box shakes through its eight pictures until the gift is claimed.
void LayerHeader::giftFrameStep() {
    if (isGiftReady) {
        spriteGift->setTexture("img/img_gift" + std::to_string(giftFrame_) + ".png");
        giftFrame_ = giftFrame_ >= 7 ? 0 : giftFrame_ + 1;
    } else {
        spriteGift->stopAllActions();
        spriteGift->setTexture("img/img_gift0.png");
        giftFrame_ = 0;
    }
    // The tag tells nothing here, but state dumps list it and have always
    // shown the next picture in it.
    spriteGift->setTag(giftFrame_);
}
