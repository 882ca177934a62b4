// Checks shared by the monkey and the reliability tests: what must hold
// after every event a player can send, whatever the order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameHarness;

class InvariantChecker {
public:
    explicit InvariantChecker(GameHarness& h) : h_(h) {}
    // Call once the game has launched (or restarted): the baseline for
    // "varLevel never falls".
    void start();
    // Empty when everything holds, else what broke.
    std::string check();

private:
    std::string checkStore();
    std::string checkLevel();

    GameHarness& h_;
    int lastLevel_ = 0;
    std::uint64_t lastFlushes_ = 0;
    int sinceFullCheck_ = 0;
};

// Every screen and level, each with the way the game goes there.
struct Screen {
    std::string name;            // className() of its layer
    std::function<void()> show;  // asks for the replacement (lands next frame)
};
std::vector<Screen> everyScreen();
