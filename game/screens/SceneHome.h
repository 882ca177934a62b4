// The home screen and its settings panel.
#pragma once

#include "frame/SceneFrame.h"

class SceneHome : public FrameOf<SceneHome> {
public:
    const char* className() const override { return "SceneHome"; }

    eng::Label* labelJewel = nullptr;
    bool isSettingOpen = false;
    eng::ColorLayer* layerSetting = nullptr;
    eng::Sprite* spriteMusic = nullptr;
    eng::Sprite* spriteSound = nullptr;

protected:
    void initStartXX() override;
};
