// Every scene the figures cover, each brought up the way a player gets
// there, on the headless game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace bench {

struct SceneCase {
    std::string name;  // "home", "settings", "level07", "pause", ...
    // Brings the scene up on a launched harness; false (with why) when it
    // does not show.
    std::function<bool(GameHarness&, std::string& why)> open;
};

// Screens, every level, and every header dialog.
std::vector<SceneCase> allScenes();
// Level n (1..31) with its header, built.
SceneCase levelScene(int n);

// Frames until `name` runs and is built.
bool waitBuilt(GameHarness& h, const std::string& name);

// Thread CPU time in seconds.
double cpuSeconds();

}  // namespace bench
