// The level complete screen: the reward box, then home and next.
#pragma once

#include <cstdint>

#include "frame/SceneFrame.h"

class SceneEnd : public FrameOf<SceneEnd> {
public:
    const char* className() const override { return "SceneEnd"; }

    eng::Sprite* spriteBox = nullptr;
    int32_t indexBoxAni = 0;  // next step of the box animation, 0..18
    float timeBoxAni = 0.f;   // seconds towards the next step

    void updateBoxAni(float dt);
    void showBoxBonus();
    void showFinale();
    void buttonHome(eng::MenuItem* item);
    void buttonNext(eng::MenuItem* item);

protected:
    void initStartXX() override;
    void updateTick(float dt) override;
    void onKeyReleased(eng::KeyCode key) override;
};
