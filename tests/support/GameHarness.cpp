/*
 * Turns the harness options into the driver's, and a level the driver reports as not built into an
 * exception.
 */
#include "support/GameHarness.h"

#include <filesystem>
#include <stdexcept>

#ifndef BRAINVALE_ASSET_DIR
#define BRAINVALE_ASSET_DIR ""
#endif

namespace {

GameDriver::Options driverOptions(const GameHarness::Options& o) {
    GameDriver::Options d;
    d.screen = o.screen;
    d.startTime = o.startTime;
    d.assetRoot = BRAINVALE_ASSET_DIR;
    d.dataDir = o.dataDir;
    // Only a named directory is created here; an empty name is passed on unchanged.
    if (!d.dataDir.empty()) std::filesystem::create_directories(d.dataDir);
    return d;
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options opts) : GameDriver(driverOptions(opts)) {}

void GameHarness::launchAtLevel(int n) {
    if (!GameDriver::launchAtLevel(n))
        throw std::runtime_error("level scene not built: " + levelSceneName(n));
}
