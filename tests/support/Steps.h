// Small reads and layouts many game tests share.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace steps {

// How many of the sound requests so far are exactly `line`.
inline int countAudio(GameHarness& h, const std::string& line) {
    const auto& r = h.audio().requests();
    return static_cast<int>(std::count(r.begin(), r.end(), line));
}

// How many of the host requests so far are exactly `line`.
inline int countRequests(GameHarness& h, const std::string& line) {
    const auto& r = h.hostRequests();
    return static_cast<int>(std::count(r.begin(), r.end(), line));
}

// Plays of the effect raw/<asset>.mp3 so far.
inline int effects(GameHarness& h, const std::string& asset) {
    return countAudio(h, "effect raw/" + asset + ".mp3");
}
inline int clicks(GameHarness& h) {
    return effects(h, "button_number");
}
inline int passes(GameHarness& h) {
    return effects(h, "pass");
}

// The scene of level n, "S001" to "S031".
inline std::string levelName(int n) {
    return GameDriver::levelSceneName(n);
}

// n points in a row from (x0, y), dx apart.
inline std::vector<eng::Vec2> row(float x0, float dx, float y, int n) {
    std::vector<eng::Vec2> p;
    for (int i = 0; i < n; ++i) p.push_back({x0 + dx * i, y});
    return p;
}

}  // namespace steps
