#include "levels/S005.h"

#include "core/ControlData.h"

// Not built yet: the level backdrop only.
void S005::initGames() {
    ControlData::createSprite(this, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    ControlData::createSprite(this, "img/img_box.png", eng::Vec2(540, 960), 1);
}
