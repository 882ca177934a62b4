// Where the scenes lead: the four screens by name and the levels by number.
// The app registers every route once at start-up; the router, the screens
// and the levels go on through here, so no folder of the game includes the
// scenes it leads to.
//
// A route names the asset folder its scene draws from (level N: "N"), and
// the app the folders every scene may draw from. Where the platform still
// fetches assets (a browser), a scene whose folders have not all arrived is
// made only once they have: until then a small loading screen shows, and
// they are fetched first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/Engine.h"

class Navigator {
public:
    enum Screen { Home, End, Shop, Rate };
    using ScreenFactory = eng::Scene* (*)();
    using LevelFactory = eng::Scene* (*)(int level);

    constexpr Navigator() = default;

    void add(Screen screen, ScreenFactory create, const char* assets = nullptr);
    void addLevels(LevelFactory create);
    // A folder that every scene may draw from (up to four; once each).
    void addShared(const char* assets);

    // The folders a route's scene draws from: its own and the shared ones.
    std::vector<std::string> assetsOf(Screen screen) const;
    std::vector<std::string> assetsOfLevel(int level) const;

    // A new scene of the route; null when the route is not registered.
    eng::Scene* create(Screen screen) const;
    eng::Scene* createLevel(int level) const;

    // Has the director replace the running scene by a new scene of the
    // route, without a transition. A route not registered is logged and
    // changes nothing.
    void show(Screen screen) const;
    void showLevel(int level) const;

private:
    std::vector<std::string> withShared(std::string own) const;
    void go(std::vector<std::string> assets, std::function<eng::Scene*()> make, const char* route,
            int number) const;

    static constexpr int kScreens = Rate + 1;
    static constexpr int kShared = 4;
    ScreenFactory screens_[kScreens] = {};
    const char* assets_[kScreens] = {};
    const char* shared_[kShared] = {};
    LevelFactory levels_ = nullptr;
};
