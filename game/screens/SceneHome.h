// The home screen and its settings panel.
#pragma once

#include "frame/SceneFrame.h"

class SceneHome : public FrameOf<SceneHome> {
public:
    const char* className() const override { return "SceneHome"; }

    // The back key does nothing here: the platform's back leaves the game.
    static eng::Scene* createScene();
    // Drawn at (540, 960), scale 2; also what shows while the first home
    // screen builds.
    static constexpr const char* kBackdrop = "menu/menu_bg.jpg";

    // Created by initStartXX, which has to run before updateFontsJewels uses it.
    eng::Label* labelJewel = nullptr;
    bool isSettingOpen = false;
    eng::ColorLayer* layerSetting = nullptr;  // null while the panel is closed
    eng::Sprite* spriteMusic = nullptr;       // valid while the panel exists
    eng::Sprite* spriteSound = nullptr;

    void buttonPlay(eng::MenuItem* item);
    void buttonSetting(eng::MenuItem* item);
    void buttonAddCoins(eng::MenuItem* item);
    void initSetting();
    void buttonCloseSetting(eng::MenuItem* item);
    void buttonMusic(eng::MenuItem* item);
    void buttonSound(eng::MenuItem* item);
    void buttonRate(eng::MenuItem* item);
    // Both icon loaders need their sprite, so they may run only while the panel exists.
    void loadIconMusic();
    void loadIconSound();
    void updateFontsJewels();

protected:
    void initStartXX() override;
    void updateTick(float dt) override;
    bool onTouchBegan(eng::Touch& t) override;

private:
    void closeSetting();
};
