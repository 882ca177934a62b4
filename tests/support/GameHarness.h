// The game driver as the tests use it: on the canvas-sized screen and the
// build's assets, each harness with an empty data directory of its own
// unless it is given one; launchAtLevel throws when the level does not
// build.
#pragma once

#include <string>

#include "GameDriver.h"

class GameHarness : public GameDriver {
public:
    struct Options {
        eng::Size screen{1080, 1920};
        double startTime = 1767225600.0;
        std::string dataDir;  // empty: a fresh temporary directory
    };
    GameHarness();
    explicit GameHarness(Options opts);

    // Launch and go straight to level n through the router, built.
    void launchAtLevel(int n);
};
