#include "screens/SceneShop.h"

#include "core/ControlData.h"

// Placeholder until the screen is built: the backdrop only.
void SceneShop::initStartXX() {
    isBusy = true;
    ControlData::createSprite(this, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    purgeUnusedTextures();
    isBusy = false;
}
bool SceneShop::isSceneMenu = true;
