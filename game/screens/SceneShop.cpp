#include "screens/SceneShop.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/Widgets.h"

// Static, so other screens can set it without a shop object; SceneHome::buttonPlay sets it to
// false.
bool SceneShop::isSceneMenu = true;

namespace {
using widgets::kBlack;
using widgets::kCentred;

// One shop row: y is the centre shared by all its parts, and tab, plate and icon are image paths.
// coins and price are only display text, so changing them here alters neither what is granted nor
// what is charged.
struct Row {
    float y;
    const char* tab;
    const char* plate;
    const char* icon;
    const char* coins;
    const char* price;
};
// Row 0 is the free video, rows 1..4 the coin packs of the same number.
constexpr Row kRows[5] = {
    {1460, "shop/shop_tab1.png", "shop/shop_bg_buy0.png", "shop/shop_p_free.png", "35", "WATCH"},
    {1240, "shop/shop_tab2.png", "shop/shop_bg_buy0.png", "shop/shop_p0.png", "460", "1.99$"},
    {1020, "shop/shop_tab2.png", "shop/shop_bg_buy1.png", "shop/shop_p1.png", "1175+", "4.99$"},
    {800, "shop/shop_tab2.png", "shop/shop_bg_buy1.png", "shop/shop_p2.png", "2400+", "9.99$"},
    {580, "shop/shop_tab2.png", "shop/shop_bg_buy1.png", "shop/shop_p3.png", "5000+", "19.99$"},
};
}  // namespace

void SceneShop::initStartXX() {
    isBusy = true;
    ControlData::createSprite(this, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    layerShop = widgets::addDimLayer(this, 160, 0);

    ControlData::createSprite(layerShop, "shop/shop_popup.png", eng::Vec2(540, 960), 0);
    eng::Menu* menu = widgets::addMenu(layerShop, 1);
    ControlData::createButton(menu, "img/img_btn_cancel.png", eng::Vec2(988, 1708), 0,
                              [this](eng::MenuItem* it) { buttonClose(it); });
    for (int i = 0; i < 5; ++i)
        ControlData::createButton(menu, kRows[i].tab, eng::Vec2(540, kRows[i].y), i,
                                  [this](eng::MenuItem* it) { buttonShop(it); });

    widgets::addLabel(layerShop, 100, kCentred, eng::Vec2(540, 1668), 4, "SHOP", kBlack);
    for (const Row& r : kRows)
        ControlData::createSprite(layerShop, r.plate, eng::Vec2(820, r.y), 3);
    for (const Row& r : kRows)
        widgets::addLabel(layerShop, 60, kCentred, eng::Vec2(820, r.y), 4, r.price, kBlack);
    ControlData::createSprite(layerShop, kRows[0].icon, eng::Vec2(240, kRows[0].y), 3);
    ControlData::createSprite(layerShop, "shop/shop_icfree.png", eng::Vec2(160, kRows[0].y), 3);
    for (int i = 1; i < 5; ++i)
        ControlData::createSprite(layerShop, kRows[i].icon, eng::Vec2(240, kRows[i].y), 3);
    widgets::addLabel(layerShop, 80, eng::Vec2(0, 0.5f), eng::Vec2(340, kRows[0].y), 4,
                      kRows[0].coins);
    for (int i = 1; i < 5; ++i)
        widgets::addLabel(layerShop, 60, eng::Vec2(0, 0.5f), eng::Vec2(380, kRows[i].y), 4,
                          kRows[i].coins);
    ControlData::createSprite(layerShop, "shop/shop_video_ic.png", eng::Vec2(580, kRows[0].y), 3);

    coinsSeen_ = ControlData::varJewel;
    purgeUnusedTextures();
    isBusy = false;
}

void SceneShop::updateTick(float /*dt*/) {
    const int gained = ControlData::varJewel - coinsSeen_;
    coinsSeen_ = ControlData::varJewel;
    if (gained <= 0) return;
    // Out of the row of the pack last bought when that pack is what came in,
    // else out of the video's.
    const int pack = ControlData::inShopItemBuy;
    const int row = (pack >= 1 && pack <= 4 && gained == Wallet::packCoins(pack)) ? pack : 0;
    widgets::flyCoins(this, eng::Vec2(240, kRows[row].y), eng::Vec2(340, 1820), 10);
}

// No click: the host's video or store takes over.
void SceneShop::buttonShop(eng::MenuItem* item) {
    // isBusy is only read, not set, so the shop stays usable after a request.
    if (isBusy) return;
    const int tag = item->getTag();
    if (tag == 0)
        TradeHelper::showRewardsVideos();
    else
        TradeHelper::showBuyItem(tag);
}

// Works even while isBusy is set, so the shop can always be left.
void SceneShop::buttonClose(eng::MenuItem* /*item*/) {
    isBusy = true;
    ControlAudio::runSoundButton();
    if (isSceneMenu)
        ControlData::navigator.show(Navigator::Home);
    else
        ControlData::sendLevel(ControlData::varLevelPlay);
}

void SceneShop::onKeyReleased(eng::KeyCode /*key*/) {
    // Unlike the close button, the back key is ignored while isBusy is set, so it cannot start a
    // second exit once one is under way.
    if (isBusy) return;
    buttonClose(nullptr);
}

// A touch beside the buttons does nothing; the shop is left only by the close button or the back
// key.
bool SceneShop::onTouchBegan(eng::Touch& /*t*/) {
    return false;
}
