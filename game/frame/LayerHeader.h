// The overlay of every level: coin count, level number, gift box, the five
// bar buttons, and the modal dialogs (pause menu with the level grid, hint,
// free coins, gift).
#pragma once

#include "eng/Engine.h"

class LayerHeader : public eng::ColorLayer {
public:
    static LayerHeader* create(eng::Node* levelScene);

    bool isBusy = false;        // the level is being left
    bool isGameOver = false;    // the level is won
    bool isDialogOpen = false;  // a dialog is open
    eng::Node* sceneParent = nullptr;
    eng::Label* labelTimeGift = nullptr;
    eng::Sprite* spriteGift = nullptr;
    bool isGiftReady = false;
    float timeGiftTick = 0.f;
    eng::Label* labelJewel = nullptr;
    eng::ColorLayer* layerDialog = nullptr;
    eng::Sprite* spriteMusic = nullptr;
    eng::Sprite* spriteSound = nullptr;

    void initHeader();
    void updateSchedule(float dt);
    void updateFontsJewel();
    void setGameover();
    void buttonBack();
    void buttonTouch();
    void buttonHeader(eng::MenuItem* item);
    void buttonCloseDialog(eng::MenuItem* item);
    void initLayerPause();
    void buttonMusic(eng::MenuItem* item);
    void buttonSound(eng::MenuItem* item);
    void buttonHome(eng::MenuItem* item);
    void loadMusicImg();
    void loadSoundImg();

    // Hints, free coins and gift.
    void initLayerHint();
    void makeTextHint(int size, const std::string& text);
    void makeImgHints(eng::Vec2 pos, float scale, const std::string& path);
    void buttonBuyHints(eng::MenuItem* item);
    void initLayerWatchAds();
    void buttonWatchAds(eng::MenuItem* item);
    void updateAniGift(float dt);
    void initLayerGift();

    std::string_view kind() const override { return "LayerHeader"; }

    // Which dialog is open: "none", "pause", "hint", "freecoins" or "gift".
    const char* openDialogName() const;

protected:
    explicit LayerHeader(eng::Node* levelScene);
    ~LayerHeader() override;

private:
    void closeDialog();                                // the dialog close step
    bool openDialog(uint8_t alpha, const char* name);  // false when refused
    void gridTap(eng::Button* cell, eng::Button::TouchPhase phase);
    void giftFrameStep();
    void flyCoinsHome(eng::Vec2 from = eng::Vec2(540, 960));
    const char* dialogName_ = "none";
    // The balance the coin label was last flown coins for: a larger one
    // that reaches it (a video paid out) sends coins to it first.
    int coinsFlownFor_ = 0;
};
