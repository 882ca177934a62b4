// Every level by its number, as the router reaches it.
#pragma once

#include "eng/Engine.h"

namespace levels {

inline constexpr int kCount = 31;

// A new scene of level n, 1 to kCount, made by its class's createScene;
// null for any other number.
eng::Scene* createScene(int level);

}  // namespace levels
