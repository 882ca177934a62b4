/*
 * Adds two sprites to a level, with the frame's depth and place left to the caller.
 */
#include "levels/shared/Backdrop.h"

#include "core/ControlData.h"

namespace backdrop {

void add(eng::Node* level, int frameZ, eng::Vec2 framePos) {
    ControlData::createSprite(level, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    ControlData::createSprite(level, "img/img_box.png", framePos, frameZ);
}

}  // namespace backdrop
