// The services the scene graph and the widgets use: the scheduler that
// runs the nodes' schedules and actions, the dispatcher their listeners
// join, the texture cache, and what the director hands over (its platform,
// its view, its running scene). They live here, under the director, so that
// no unit beneath it reaches up for it; the director keeps the frame loop
// and the scenes, and answers for these services to the application.
#pragma once

#include <functional>

#include "eng/Input.h"
#include "eng/Texture.h"
#include "eng/Types.h"
#include "eng/View.h"
#include "graph/Core.h"

namespace eng {

class Platform;
class Scene;

namespace detail {

struct GraphServices {
    CoreScheduler scheduler;
    EventDispatcher events;
    TextureCache textures;
    // Handed over by the director; null until it has them.
    Platform* platform = nullptr;
    const View* view = nullptr;
    // The director's: the scene whose listeners hear input, and the scene
    // that showed its content (the director then lets the replaced one go).
    std::function<Scene*()> runningScene;
    std::function<void(Scene*)> contentShown;

    // The design resolution (empty without a view).
    Size winSize() const { return view ? view->getDesignResolutionSize() : Size(); }
};

// Made on first use, never destroyed: nodes may still be alive at exit.
GraphServices& graphServices();

}  // namespace detail
}  // namespace eng
