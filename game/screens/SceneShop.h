// The coin shop.
#pragma once

#include "frame/SceneFrame.h"

class SceneShop : public FrameOf<SceneShop> {
public:
    const char* className() const override { return "SceneShop"; }

    // Where the close button leads: true = home, false = level varLevelPlay.
    static bool isSceneMenu;

protected:
    void initStartXX() override;
};
