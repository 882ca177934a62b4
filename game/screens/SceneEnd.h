// The level complete screen: the reward box, then home and next.
#pragma once

#include "frame/SceneFrame.h"

class SceneEnd : public FrameOf<SceneEnd> {
public:
    const char* className() const override { return "SceneEnd"; }

protected:
    void initStartXX() override;
};
