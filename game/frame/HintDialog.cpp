// The hint dialog: the hint of the level, handed over by the level itself,
// once bought for coins; until then the offer to buy it.
#include "frame/HintDialog.h"

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "frame/Widgets.h"

void LayerHeader::initLayerHint() {
    if (!openDialog(180, "hint")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    addTitle("MENU");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createButton(menu, "img/img_btn_cancel.png", eng::Vec2(1000, 1280), 0,
                              [this](eng::MenuItem* item) { buttonCloseDialog(item); });

    if (!ControlData::getIsHints(ControlData::varLevelPlay)) {
        ControlData::createSprite(layerDialog, "img/img_txtbox_lock.png", eng::Vec2(540, 1000), 0);
        widgets::addLabel(layerDialog, 56, widgets::kCentred, eng::Vec2(540, 1000), 3,
                          "You want to be suggested right?", eng::Color4{20, 20, 20, 255});
        ControlData::createButton(menu, "img/img_buyhints.png", eng::Vec2(540, 752), 12,
                                  [this](eng::MenuItem* item) { buttonBuyHints(item); });
        return;
    }

    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    const Hint& hint = level_->hint;
    if (hint.kind == Hint::Text)
        makeTextHint(hint.size, hint.content);
    else if (hint.kind == Hint::Picture)
        makeImgHints(hint.pos, hint.scale, hint.content);
    // The level's own hint step (level 26 opens six pairs).
    level_->getHintsItem();
}

void LayerHeader::makeTextHint(int size, const std::string& text) {
    eng::Label* label = widgets::addLabel(layerDialog, size, widgets::kCentred,
                                          eng::Vec2(540, 1000), 3, text, widgets::kBlack);
    label->setHorizontalAlignment(eng::TextHAlign::Center);
    label->setDimensions(960, 0);
    label->enableBold();
}

void LayerHeader::makeImgHints(eng::Vec2 pos, float scale, const std::string& path) {
    eng::Sprite* sprite = nullptr;
    ControlData::createSprite(layerDialog, &sprite, path, pos, 3);
    sprite->setScale(scale);
}

// Bought, the hint shows at once; short of coins, the free coins are offered.
void LayerHeader::buttonBuyHints(eng::MenuItem* /*item*/) {
    const bool bought = ControlData::wallet.buyHint(ControlData::varLevelPlay);
    closeDialog();
    if (bought)
        initLayerHint();
    else
        initLayerWatchAds();
}
