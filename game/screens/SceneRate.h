// The rate dialog.
#pragma once

#include <cstdint>

#include "frame/SceneFrame.h"

class SceneRate : public FrameOf<SceneRate> {
public:
    const char* className() const override { return "SceneRate"; }

    eng::ColorLayer* layerRate = nullptr;
    int32_t numStar = -1;  // stars chosen, 1..5; -1 until a star is tapped

    void buttonRate(eng::MenuItem* item);
    void loadWithNumStar();
    void buttonCloseRate(eng::MenuItem* item);

protected:
    void initStartXX() override;
    bool onTouchBegan(eng::Touch& t) override;
};
