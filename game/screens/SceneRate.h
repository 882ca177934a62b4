// The rate dialog.
#pragma once

#include "frame/SceneFrame.h"

class SceneRate : public FrameOf<SceneRate> {
public:
    const char* className() const override { return "SceneRate"; }

protected:
    void initStartXX() override;
};
