// The free-coins dialog: a rewarded video for coins, which the host's answer
// credits later.
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"

void LayerHeader::initLayerWatchAds() {
    if (!openDialog(200, "freecoins")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    addTitle("Get Free Coins");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    addMessage("Watch the video to \nreceive " + std::to_string(Wallet::kVideoCoins) + " coins");
    ControlData::createButton(menu, "img/img_btn_watchads.png", eng::Vec2(540, 752), 12,
                              [this](eng::MenuItem* item) { buttonWatchAds(item); });
}

void LayerHeader::buttonWatchAds(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
    TradeHelper::showRewardsVideos();
}
