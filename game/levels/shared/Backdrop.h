// What every level is drawn on: the background "img/img_bg.png" at scale 2,
// (540, 960), z 0, then the frame "img/img_box.png".
#pragma once

#include "eng/Engine.h"

namespace backdrop {

// Adds both as the level's first two children; the frame at frameZ and
// framePos (one level moves it down).
void add(eng::Node* level, int frameZ, eng::Vec2 framePos = eng::Vec2(540, 960));

}  // namespace backdrop
