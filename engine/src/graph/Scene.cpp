#include "eng/Scene.h"

#include "graph/GraphServices.h"

namespace eng {

Scene::Scene() = default;

Scene* Scene::create() {
    return make<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(detail::graphServices().winSize());
    return true;
}

void Scene::showContent() {
    waits_ = false;
    if (auto& shown = detail::graphServices().contentShown) shown(this);
}

void drawScene(Renderer& r, Scene* scene) {
    if (scene) scene->visit(r, Affine::identity(), 255);
}

}  // namespace eng
