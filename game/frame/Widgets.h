// Small pieces the screens, the header and the levels all build the same way.
#pragma once

#include "eng/Engine.h"

namespace widgets {

// An empty menu at the origin, added to parent at z.
eng::Menu* addMenu(eng::Node* parent, int z);

}  // namespace widgets
