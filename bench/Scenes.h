// Every scene the figures cover, each brought up the way a player gets
// there, on the headless game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameDriver.h"

namespace bench {

// The game as the figures drive it: the build's assets, a data folder of
// its own (or `dataDir`, kept), the driver's clock (or `startTime`).
class Game : public GameDriver {
public:
    explicit Game(eng::Size screen = eng::Size(1080, 1920), std::string dataDir = {},
                  double startTime = 0);
};

struct SceneCase {
    std::string name;  // "home", "settings", "level07", "pause", ...
    // Brings the scene up on a launched harness; false (with why) when it
    // does not show.
    std::function<bool(Game&, std::string& why)> open;
};

// Screens, every level, and every header dialog.
std::vector<SceneCase> allScenes();
// Level n (1..31) with its header, built.
SceneCase levelScene(int n);

// Thread CPU time in seconds.
double cpuSeconds();

}  // namespace bench
