#include "frame/LayerHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/LevelShell.h"
#include "frame/Widgets.h"

namespace {

using widgets::kBlack;
constexpr eng::Color4 kWhite{255, 255, 255, 255};
constexpr int kGridCells = 50;

std::string format(const char* fmt, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// A centred label with the given text.
eng::Label* makeLabel(eng::Node* parent, int size, eng::Vec2 pos, int z, const std::string& text,
                      const eng::Color4& color) {
    return widgets::addLabel(parent, size, widgets::kCentred, pos, z, text, color);
}

// The dialogs' title: black, slightly transparent.
void makeTitle(eng::Node* dialog, const std::string& text) {
    makeLabel(dialog, 80, eng::Vec2(540, 1220), 4, text, kBlack)->setOpacity(200);
}

struct Hint {
    enum Kind { None, Text, Picture } kind = None;
    const char* content = "";
    int size = 0;
    eng::Vec2 pos;
    float scale = 1.f;
};

constexpr Hint text(const char* s, int size) {
    return {Hint::Text, s, size, {}, 1.f};
}
constexpr Hint picture(const char* path, float x, float y, float scale) {
    return {Hint::Picture, path, 0, {x, y}, scale};
}

// The hint of every level, by level number (index 0 unused).
const Hint kHints[32] = {
    {},
    text("Swipe right to unlock.", 68),
    text("Turn on the light as suggested.", 48),
    text("The number of sides of the polygons is the code.", 48),
    text("Turn on the light in the right position.", 48),
    text("Answer of addition.", 68),
    text("The sum of the top and bottom rows.", 48),
    text("Turn on the light as suggested.", 48),
    picture("8/8_hints.png", 540, 900, 0.6f),
    text("Write the answer in English.", 48),
    text("Connect the dots with only one line.", 48),
    text("Turn on the lights 3-6-2 -? -? -?.", 48),
    text("Sequence number of red, purple, yellow, orange dots.", 48),
    text("H2O is the chemical symbol of?", 52),
    text("Number of legs.", 68),
    text("Answer is a compound word of the two pictures above.", 48),
    text("The correct calculation has a total of 92.", 48),
    text("Start with U.", 68),
    text("A kind of food.", 60),
    picture("19/19_hints.png", 540, 900, 0.8f),
    picture("20/20_hints.png", 540, 920, 0.6f),
    picture("21/21_hints.png", 540, 900, 0.6f),
    text("Number of blue, yellow, red bottles.", 52),
    text("Row number 1: 1x7 - 2 = 5", 60),
    picture("24/24_hints.png", 540, 900, 0.6f),
    text("The center cell is equal to 5.", 60),
    text("Same card twice.", 60),
    picture("27/27_hints.png", 540, 1000, 1.0f),
    picture("28/28_hints.png", 540, 1000, 1.0f),
    text("Number on the shirt.", 68),
    text("Number of people wearing blue, green, yellow, red.", 68),
    text("Try numbers 0-9.", 68),
};

// The level layer of the running scene: its first child, or the second
// when the first is a camera.
eng::Node* runningLevel() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    if (children.empty()) return nullptr;
    eng::Node* first = children[0];
    if (first->kind() == "Camera" && children.size() >= 2) return children[1];
    return first;
}

}  // namespace

LayerHeader* LayerHeader::create(eng::Node* levelScene) {
    LayerHeader* header = new (std::nothrow) LayerHeader(levelScene);
    if (!header) return nullptr;
    header->autorelease();
    return header;
}

LayerHeader::LayerHeader(eng::Node* levelScene) {
    initWithColor(eng::Color4{0, 0, 0, 0}, 1080, 1920);
    isBusy = false;
    isGameOver = false;
    isDialogOpen = false;
    setPosition(eng::Vec2(0, 0));
    sceneParent = levelScene;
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
    ControlData::createButton(bar, "header/bh_pause.png", eng::Vec2(100, 1820), 24, onBar);
    ControlData::createButton(bar, "header/bh_add_coins.png", eng::Vec2(740, 1820), 25, onBar);
    ControlData::createButton(bar, "header/bh_hint.png", eng::Vec2(980, 1820), 23, onBar);
    ControlData::createButton(bar, "header/bh_freecoins.png", eng::Vec2(100, 1640), 26, onBar);
    // An invisible tap area over the gift box, which is drawn by spriteGift.
    eng::MenuItem* giftArea = nullptr;
    ControlData::createButton(bar, &giftArea, "img/img_gift0.png", eng::Vec2(980, 1640), 27, onBar);
    giftArea->setOpacity(0);

    ControlData::createSprite(sceneParent, &spriteGift, "img/img_gift0.png", eng::Vec2(980, 1640),
                              4);
    spriteGift->setTag(0);  // animation frame counter

    ControlData::createFontsTTF(sceneParent, &labelTimeGift, 48, eng::Vec2(0.5f, 0.5f),
                                eng::Vec2(980, 1600), 6);
    labelTimeGift->setString("0:00:00");
    labelTimeGift->setTextColor(kWhite);
    labelTimeGift->enableOutline(kBlack, 4);
    // Laid out from the left of a box wider than any countdown, so that the
    // text ends well clear of the screen's edge (the gift box above is drawn
    // over it to match).
    labelTimeGift->setDimensions(220, 0);
    labelTimeGift->setHorizontalAlignment(eng::TextHAlign::Left);

    eng::Label* level = nullptr;
    ControlData::createFontsTTF(sceneParent, &level, 60, eng::Vec2(0.5f, 0.5f),
                                eng::Vec2(540, 1720), 4);
    level->setString(format("Lv: %d", ControlData::varLevelPlay));

    isGiftReady = false;
    timeGiftTick = 2.f;  // the first tick already shows the countdown
}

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

void LayerHeader::setGameover() {
    isGameOver = true;
}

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
    int tag = item->getTag();
    ControlAudio::runSoundButton();
    switch (tag) {
        case 23:
            initLayerHint();
            break;
        case 24:
            initLayerPause();
            break;
        case 25:
            // A won level goes on to its complete screen; the shop would
            // route past it and lose the bonus.
            if (isGameOver) break;
            isBusy = true;
            ControlData::navigator.show(Navigator::Shop);
            break;
        case 26:
            initLayerWatchAds();
            break;
        case 27:
            if (isGiftReady && spriteGift->isVisible()) initLayerGift();
            break;
        default:
            break;
    }
}

void LayerHeader::buttonCloseDialog(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
}

void LayerHeader::closeDialog() {
    isDialogOpen = false;
    if (layerDialog) layerDialog->removeFromParent();
    layerDialog = nullptr;
    spriteMusic = nullptr;
    spriteSound = nullptr;
    dialogName_ = "none";
}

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

// --- pause dialog and level grid ---------------------------------------------

void LayerHeader::initLayerPause() {
    if (!openDialog(180, "pause")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    makeTitle(layerDialog, "MENU");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(340, 740), 0,
                              [this](eng::MenuItem* item) { buttonMusic(item); });
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(540, 740), 0,
                              [this](eng::MenuItem* item) { buttonSound(item); });
    ControlData::createButton(menu, "img/img_btn_home.png", eng::Vec2(740, 740), 0,
                              [this](eng::MenuItem* item) { buttonHome(item); });
    ControlData::createSprite(layerDialog, &spriteMusic, "img/img_btn_aon.png", eng::Vec2(340, 740),
                              3);
    ControlData::createSprite(layerDialog, &spriteSound, "img/img_btn_mon.png", eng::Vec2(540, 740),
                              3);
    ControlData::createButton(menu, "img/img_btn_resume.png", eng::Vec2(540, 440), 0,
                              [this](eng::MenuItem* item) { buttonCloseDialog(item); });

    eng::ScrollView* grid = eng::ScrollView::create(eng::Size(900, 260));
    grid->setDirection(eng::ScrollView::Direction::Horizontal);
    grid->setInnerContainerSize(eng::Size(10200, 260));
    grid->setBounceEnabled(true);
    grid->setPosition(eng::Vec2(90, 870));
    layerDialog->addChild(grid, 3);

    eng::Node* content = grid->getContainer();
    const int unlocked = ControlData::varLevel;
    for (int level = 1; level <= kGridCells; ++level) {
        const float x = 200.f * level - 100.f;
        const char* image =
            level > unlocked ? "img/img_level_lock.png" : "img/img_level_unlock.png";
        if (level < unlocked)
            ControlData::createSprite(content, "img/img_level_pass.png", eng::Vec2(x + 40, 90), 5);
        else if (level > unlocked)
            ControlData::createSprite(content, "img/img_lock_ic.png", eng::Vec2(x + 40, 90), 5);

        eng::Label* number =
            makeLabel(content, 120, eng::Vec2(x, 130), 4, format("%d", level), kWhite);
        number->enableOutline(kBlack, 2);

        // Added after its badge and label so that both are drawn over it.
        eng::Button* cell = eng::Button::create(image, image);
        cell->setTag(level);
        cell->setPosition(eng::Vec2(x, 130));
        cell->addTouchEventListener(
            [this](eng::Button* b, eng::Button::TouchPhase phase) { gridTap(b, phase); });
        content->addChild(cell, 0);
    }
    // The highest unlocked level in the middle of the view, within the content.
    const float offset = std::min(0.f, std::max(550.f - 200.f * unlocked, -9300.f));
    grid->setContentOffset(eng::Vec2(offset, 0));
    eng::logDebug("level grid: %d cells, varLevel %d, offset %.0f", kGridCells, unlocked, offset);

    loadSoundImg();
    loadMusicImg();
}

void LayerHeader::gridTap(eng::Button* cell, eng::Button::TouchPhase phase) {
    if (phase != eng::Button::TouchPhase::Ended) return;
    if (isBusy || isGameOver) return;
    const int level = cell->getTag();
    if (level > ControlData::varLevel) return;  // locked cells give no feedback
    isBusy = true;
    ControlData::varLevelPlay = level;
    ControlData::saveLevel(level);
    // The dialog is left open: it goes with this scene.
    ControlData::sendLevel(ControlData::varLevelPlay);
}

void LayerHeader::buttonMusic(eng::MenuItem* /*item*/) {
    widgets::switchMusic(ControlAudio::runMusicPlay);
    loadMusicImg();
}

void LayerHeader::buttonSound(eng::MenuItem* /*item*/) {
    widgets::switchSound();
    // Heard only when sound has just been switched on.
    ControlAudio::runSoundButton();
    loadSoundImg();
}

void LayerHeader::buttonHome(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
    isBusy = true;
    ControlData::navigator.show(Navigator::Home);
}

void LayerHeader::loadMusicImg() {
    widgets::showMusicIcon(spriteMusic);
}

void LayerHeader::loadSoundImg() {
    widgets::showSoundIcon(spriteSound);
}

// --- hint dialog -------------------------------------------------------------

void LayerHeader::initLayerHint() {
    if (!openDialog(180, "hint")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    makeTitle(layerDialog, "MENU");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createButton(menu, "img/img_btn_cancel.png", eng::Vec2(1000, 1280), 0,
                              [this](eng::MenuItem* item) { buttonCloseDialog(item); });

    const int level = ControlData::varLevelPlay;
    if (!ControlData::getIsHints(level)) {
        ControlData::createSprite(layerDialog, "img/img_txtbox_lock.png", eng::Vec2(540, 1000), 0);
        makeLabel(layerDialog, 56, eng::Vec2(540, 1000), 3, "You want to be suggested right?",
                  eng::Color4{20, 20, 20, 255});
        ControlData::createButton(menu, "img/img_buyhints.png", eng::Vec2(540, 752), 12,
                                  [this](eng::MenuItem* item) { buttonBuyHints(item); });
        return;
    }

    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    if (level < 1 || level > 31) return;
    const Hint& hint = kHints[level];
    if (hint.kind == Hint::Text)
        makeTextHint(hint.size, hint.content);
    else if (hint.kind == Hint::Picture)
        makeImgHints(hint.pos, hint.scale, hint.content);

    // The level's own hint step (level 26 opens six pairs).
    if (auto* shown = dynamic_cast<LevelShell*>(runningLevel())) shown->getHintsItem();
}

void LayerHeader::makeTextHint(int size, const std::string& text) {
    eng::Label* label = makeLabel(layerDialog, size, eng::Vec2(540, 1000), 3, text, kBlack);
    label->setHorizontalAlignment(eng::TextHAlign::Center);
    label->setDimensions(960, 0);
    label->enableBold();
}

void LayerHeader::makeImgHints(eng::Vec2 pos, float scale, const std::string& path) {
    eng::Sprite* sprite = nullptr;
    ControlData::createSprite(layerDialog, &sprite, path, pos, 3);
    sprite->setScale(scale);
}

void LayerHeader::buttonBuyHints(eng::MenuItem* /*item*/) {
    const bool bought = ControlData::wallet.buyHint(ControlData::varLevelPlay);
    closeDialog();
    if (bought)
        initLayerHint();
    else
        initLayerWatchAds();
}

// --- free coins --------------------------------------------------------------

void LayerHeader::initLayerWatchAds() {
    if (!openDialog(200, "freecoins")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    makeTitle(layerDialog, "Get Free Coins");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    eng::Label* message = makeLabel(layerDialog, 68, eng::Vec2(540, 1000), 3,
                                    "Watch the video to \nreceive 35 coins", kBlack);
    message->setHorizontalAlignment(eng::TextHAlign::Center);
    message->enableBold();
    ControlData::createButton(menu, "img/img_btn_watchads.png", eng::Vec2(540, 752), 12,
                              [this](eng::MenuItem* item) { buttonWatchAds(item); });
}

void LayerHeader::buttonWatchAds(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
    TradeHelper::showRewardsVideos();
}

// --- gift ----------------------------------------------------------------------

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

void LayerHeader::giftFrameStep() {
    if (isGiftReady) {
        const int n = spriteGift->getTag();
        spriteGift->setTexture(format("img/img_gift%d.png", n));
        spriteGift->setTag(n >= 7 ? 0 : n + 1);
        return;
    }
    // Claimed: back to the still box.
    spriteGift->stopAllActions();
    spriteGift->setTexture("img/img_gift0.png");
    spriteGift->setTag(0);
}

void LayerHeader::initLayerGift() {
    if (!openDialog(200, "gift")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    makeTitle(layerDialog, "Get Free Coins");
    widgets::addMenu(layerDialog, 0);

    const int amount = ControlData::wallet.claimGift(eng::Director::getInstance()->now());
    isGiftReady = false;  // the frame step stops the animation
    flyCoinsHome(eng::Vec2(540, 1000));

    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    eng::Label* message = makeLabel(layerDialog, 68, eng::Vec2(540, 1000), 3,
                                    format("You receive %d coins.", amount), kBlack);
    message->setHorizontalAlignment(eng::TextHAlign::Center);
    message->enableBold();
}
