/*
 * Draws a scene from the identity transform at full opacity; null draws nothing.
 */
#include "eng/Platform.h"

#include "eng/Scene.h"

namespace eng {

void Renderer::drawScene(Scene* scene) {
    if (scene) scene->visit(*this, Affine::identity(), 255);
}

}  // namespace eng
