// The gift dialog: opened by the ready gift box, it pays the gift at once
// and says how much.
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"

void LayerHeader::initLayerGift() {
    if (!openDialog(200, "gift")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    addTitle("Get Free Coins");
    widgets::addMenu(layerDialog, 0);

    const int amount = ControlData::wallet.claimGift(eng::Director::getInstance()->now());
    isGiftReady = false;  // the frame step stops the box
    flyCoinsHome(eng::Vec2(540, 1000));

    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    addMessage("You receive " + std::to_string(amount) + " coins.");
}
