// Where the scenes lead: the four screens by name and the levels by number.
// The app registers every route once at start-up; the router, the screens
// and the levels go on through here, so no folder of the game includes the
// scenes it leads to.
#pragma once

#include "eng/Engine.h"

class Navigator {
public:
    enum Screen { Home, End, Shop, Rate };
    using ScreenFactory = eng::Scene* (*)();
    using LevelFactory = eng::Scene* (*)(int level);

    constexpr Navigator() = default;

    void add(Screen screen, ScreenFactory create);
    void addLevels(LevelFactory create);

    // A new scene of the route; null when the route is not registered.
    eng::Scene* create(Screen screen) const;
    eng::Scene* createLevel(int level) const;

    // Has the director replace the running scene by a new scene of the
    // route, without a transition. A route not registered is logged and
    // changes nothing.
    void show(Screen screen) const;
    void showLevel(int level) const;

private:
    static constexpr int kScreens = Rate + 1;
    ScreenFactory screens_[kScreens] = {};
    LevelFactory levels_ = nullptr;
};
