// The coin shop.
#pragma once

#include "frame/SceneFrame.h"

class SceneShop : public FrameOf<SceneShop> {
public:
    const char* className() const override { return "SceneShop"; }

    // Where the close button leads: true = home, false = level varLevelPlay.
    static bool isSceneMenu;

    eng::ColorLayer* layerShop = nullptr;

    void buttonShop(eng::MenuItem* item);
    void buttonClose(eng::MenuItem* item);

protected:
    void initStartXX() override;
    // Coins a video or a pack paid out while the shop is open fly out of
    // its row before any coin label shows them.
    void updateTick(float dt) override;
    void onKeyReleased(eng::KeyCode key) override;
    // A touch outside every button: nothing happens, and the rows and the
    // back key keep working.
    bool onTouchBegan(eng::Touch& t) override;

private:
    int coinsSeen_ = 0;  // the balance when the shop last looked
};
