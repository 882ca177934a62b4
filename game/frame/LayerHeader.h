// The overlay of every level: coin count, level number, gift box, the five
// bar buttons, and the modal dialogs (pause menu with the level grid, hint,
// free coins, gift), each in a file of its own: the declarations below are
// grouped by the file that defines them.
#pragma once

#include "eng/Engine.h"

class LevelShell;

class LayerHeader : public eng::ColorLayer {
public:
    // The bar's buttons, by the tag each carries.
    enum BarButton {
        kHintButton = 23,
        kPauseButton = 24,
        kAddCoinsButton = 25,
        kFreeCoinsButton = 26,
        kGiftButton = 27,
    };

    // Made by the level it belongs to, on which it stands.
    static LayerHeader* create(LevelShell* level);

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

    // --- LayerHeader.cpp: the bar, its gift box and the dialogs' frame ---------
    void initHeader();
    void updateSchedule(float dt);
    void updateFontsJewel();
    void setGameover();
    void buttonBack();
    void buttonTouch();
    void buttonHeader(eng::MenuItem* item);
    void buttonCloseDialog(eng::MenuItem* item);
    void updateAniGift(float dt);
    // Which dialog is open: "none", "pause", "hint", "freecoins" or "gift".
    const char* openDialogName() const;

    // --- PauseMenu.cpp -----------------------------------------------------------
    void initLayerPause();
    void buttonMusic(eng::MenuItem* item);
    void buttonSound(eng::MenuItem* item);
    void buttonHome(eng::MenuItem* item);
    void loadMusicImg();
    void loadSoundImg();

    // --- HintDialog.cpp ------------------------------------------------------------
    void initLayerHint();
    void makeTextHint(int size, const std::string& text);
    void makeImgHints(eng::Vec2 pos, float scale, const std::string& path);
    void buttonBuyHints(eng::MenuItem* item);

    // --- FreeCoinsDialog.cpp ---------------------------------------------------------
    void initLayerWatchAds();
    void buttonWatchAds(eng::MenuItem* item);

    // --- GiftDialog.cpp ----------------------------------------------------------------
    void initLayerGift();

    std::string_view kind() const override { return "LayerHeader"; }

protected:
    explicit LayerHeader(LevelShell* level);
    ~LayerHeader() override;

private:
    // LayerHeader.cpp
    bool openDialog(uint8_t alpha, const char* name);  // false when refused
    void closeDialog();                                // the dialog close step
    // The open dialog's title (black, slightly transparent) and its message
    // (centred, bold, black).
    void addTitle(const char* text);
    void addMessage(const std::string& text);
    void giftFrameStep();
    void flyCoinsHome(eng::Vec2 from = eng::Vec2(540, 960));
    // PauseMenu.cpp
    void gridTap(eng::Button* cell, eng::Button::TouchPhase phase);

    LevelShell* level_;  // not owned: it holds the header
    const char* dialogName_ = "none";
    // The balance the coin label was last flown coins for: a larger one
    // that reaches it (a video paid out) sends coins to it first.
    int coinsFlownFor_ = 0;
    // The gift box's next picture while it shakes, 0 to 7.
    int giftFrame_ = 0;
};
