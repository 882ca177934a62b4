#include "screens/SceneHome.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/Widgets.h"
#include "screens/SceneShop.h"

eng::Scene* SceneHome::createScene() {
    eng::Scene* scene = FrameOf<SceneHome>::createScene();
    scene->setBackLeavesApp(true);
    return scene;
}

void SceneHome::initStartXX() {
    isSettingOpen = false;
    isBusy = true;

    ControlData::createSprite(this, kBackdrop, 2, eng::Vec2(540, 960), 3);
    ControlData::createSprite(this, "menu/menu_title.png", eng::Vec2(540, 1480), 3);
    ControlData::createSprite(this, "header/bh_bgcoins.png", eng::Vec2(740, 1800), 3);
    ControlData::createSprite(this, "header/bh_ic_coins.png", eng::Vec2(540, 1800), 3);
    labelJewel = widgets::addLabel(this, 60, eng::Vec2(0, 0.5f), eng::Vec2(600, 1800), 3,
                                   widgets::coinsText(), widgets::kBlack);

    eng::Menu* menu = widgets::addMenu(this, 3);
    ControlData::createButton(menu, "menu/menu_play.png", eng::Vec2(540, 620), 0,
                              [this](eng::MenuItem* it) { buttonPlay(it); });
    ControlData::createButton(menu, "menu/menu_setting.png", eng::Vec2(100, 1800), 0,
                              [this](eng::MenuItem* it) { buttonSetting(it); });
    ControlData::createButton(menu, "header/bh_add_coins.png", eng::Vec2(940, 1800), 25,
                              [this](eng::MenuItem* it) { buttonAddCoins(it); });

    // Switches changed in a level's pause menu or on the panel are kept now.
    ControlData::saveAudio();
    purgeUnusedTextures();
    ControlAudio::runMusicMenu();
    if (ControlData::varLevel <= 4) TradeHelper::showBanner(false);
    isBusy = false;
}

void SceneHome::updateTick(float /*dt*/) {
    if (isBusy) return;
    // Reading the count on each tick means that no code changing the jewels has to notify this
    // screen.
    updateFontsJewels();
}

void SceneHome::updateFontsJewels() {
    widgets::refreshCoins(labelJewel);
}

bool SceneHome::onTouchBegan(eng::Touch& /*t*/) {
    // While the panel is open, a touch that reaches the scene closes it, just as the cancel button
    // does.
    if (isSettingOpen && !isBusy) closeSetting();
    return false;
}

void SceneHome::buttonPlay(eng::MenuItem* /*item*/) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    isBusy = true;
    // SceneShop::buttonClose reads this flag: while it is false, closing the shop leads to the
    // level in varLevelPlay instead of home.
    SceneShop::isSceneMenu = false;
    // The highest unlocked level, not the last one played.
    ControlData::sendLevel(ControlData::varLevel);
}

void SceneHome::buttonAddCoins(eng::MenuItem* /*item*/) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    isBusy = true;
    ControlData::navigator.show(Navigator::Shop);
}

void SceneHome::buttonSetting(eng::MenuItem* /*item*/) {
    if (isBusy) return;
    ControlAudio::runSoundButton();
    // initSetting makes its own check for an open panel, so a tap here with the panel showing
    // clicks but builds nothing.
    initSetting();
}

void SceneHome::initSetting() {
    // A second panel would overwrite layerSetting, and closeSetting could then no longer remove
    // the first one.
    if (isBusy || isSettingOpen) return;
    isSettingOpen = true;
    // Z 10 puts the panel above the home screen's own sprites and menu, which are at z 3.
    layerSetting = widgets::addDimLayer(this, 160, 10);

    ControlData::createSprite(layerSetting, "img/img_dialog.png", eng::Vec2(540, 860), 0);
    widgets::addLabel(layerSetting, 100, widgets::kCentred, eng::Vec2(540, 1120), 5, "Setting",
                      widgets::kBlack);

    eng::Menu* menu = widgets::addMenu(layerSetting, 0);
    // The two switch buttons only take the taps. The sprites created below at the same positions,
    // at z 4, cover them and show the state.
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(400, 920), 0,
                              [this](eng::MenuItem* it) { buttonMusic(it); });
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(680, 920), 0,
                              [this](eng::MenuItem* it) { buttonSound(it); });
    ControlData::createButton(menu, "img/img_btn_review.png", eng::Vec2(540, 700), 0,
                              [this](eng::MenuItem* it) { buttonRate(it); });
    ControlData::createButton(menu, "img/img_btn_cancel.png", eng::Vec2(1000, 1180), 0,
                              [this](eng::MenuItem* it) { buttonCloseSetting(it); });

    ControlData::createSprite(layerSetting, &spriteMusic, "img/img_btn_mon.png",
                              eng::Vec2(400, 920), 4);
    ControlData::createSprite(layerSetting, &spriteSound, "img/img_btn_aon.png",
                              eng::Vec2(680, 920), 4);
    // Must come after both sprites are created, since these calls pass them on; they replace the
    // starting images with icons for the current settings.
    loadIconSound();
    loadIconMusic();
}

void SceneHome::loadIconMusic() {
    widgets::showMusicIcon(spriteMusic);
}

void SceneHome::loadIconSound() {
    widgets::showSoundIcon(spriteSound);
}

// No click on either switch; both are stored at once.
void SceneHome::buttonMusic(eng::MenuItem* /*item*/) {
    widgets::switchMusic(ControlAudio::runMusicMenu);
    // Comes after the switch, so the icon is picked from the new setting.
    loadIconMusic();
}

void SceneHome::buttonSound(eng::MenuItem* /*item*/) {
    widgets::switchSound();
    loadIconSound();
}

// Opens the store page only; being rated is recorded by the rate dialog.
void SceneHome::buttonRate(eng::MenuItem* /*item*/) {
    // Leaves the panel open and isBusy untouched, so the player can carry on here afterwards.
    TradeHelper::showRate();
    ControlAudio::runSoundButton();
}

void SceneHome::buttonCloseSetting(eng::MenuItem* /*item*/) {
    closeSetting();
}

// Shared end of the cancel button and of a touch on the scene. The switch sprites are children of
// the layer and go with it, so all three pointers are cleared together; initSetting fills them
// again on the next opening.
void SceneHome::closeSetting() {
    ControlAudio::runSoundButton();
    isSettingOpen = false;
    if (layerSetting) layerSetting->removeFromParentAndCleanup(true);
    layerSetting = nullptr;
    spriteMusic = nullptr;
    spriteSound = nullptr;
}
