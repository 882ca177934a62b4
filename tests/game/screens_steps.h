// Player steps shared by the screen tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/ControlData.h"
#include "frame/LevelShell.h"
#include "screens/SceneShop.h"
#include "support/GameHarness.h"
#include "support/Steps.h"

namespace screens {

// Canvas positions of the buttons the tests tap.
inline constexpr eng::Vec2 kHomePlay{540, 620};
inline constexpr eng::Vec2 kHomeSetting{100, 1800};
inline constexpr eng::Vec2 kHomeAddCoins{940, 1800};
inline constexpr eng::Vec2 kPanelMusic{400, 920};
inline constexpr eng::Vec2 kPanelSound{680, 920};
inline constexpr eng::Vec2 kPanelRate{540, 700};
inline constexpr eng::Vec2 kPanelClose{1000, 1180};
inline constexpr eng::Vec2 kEndHome{340, 600};
inline constexpr eng::Vec2 kEndNext{740, 600};
inline constexpr eng::Vec2 kShopClose{988, 1708};
inline constexpr eng::Vec2 kHeaderAddCoins{740, 1820};
inline constexpr eng::Vec2 kRateClose{540, 720};
inline eng::Vec2 rateStar(int k) {
    return {180.f + 180.f * k, 940};
}

inline void tap(GameHarness& h, eng::Vec2 p) {
    h.tap(p.x, p.y);
}

// Taps and then lets the next screen build (it builds 0.5 s after it shows).
inline void tapAndSettle(GameHarness& h, eng::Vec2 p) {
    tap(h, p);
    h.wait(0.7);
}

using steps::countAudio;
using steps::countRequests;

inline bool stored(const std::string& key) {
    return eng::Settings::getInstance()->all().count(key) != 0;
}

// Runs frames until the running screen is `name` and has been built (its
// tick is scheduled by the build).
inline void waitBuilt(GameHarness& h, const std::string& name) {
    if (!h.waitUntilBuilt(name)) FAIL() << name << " not built; running: " << h.sceneName();
}

// Wins the level that is running. The levels' own puzzles are not needed
// for these screens, so the win sequence is started directly, as a solved
// puzzle would; the level complete screen follows and is built.
inline void winRunningLevel(GameHarness& h) {
    auto* level = h.layer<LevelShell>();
    ASSERT_NE(level, nullptr) << "running: " << h.sceneName();
    level->sendNextLevel();
    waitBuilt(h, "SceneEnd");
}

// The box shakes for about 1.7 s after the build, then opens.
inline void waitBoxOpen(GameHarness& h) {
    h.wait(2.0);
}

inline void completeLevel(GameHarness& h) {
    winRunningLevel(h);
    waitBoxOpen(h);
}

// A data directory that outlives one harness, for restarts of the app.
class ScopedDataDir {
public:
    ScopedDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bv-screens-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScopedDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    GameHarness::Options options() const {
        GameHarness::Options o;
        o.dataDir = path_;
        return o;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Each test is a fresh run of the program: the shop's close destination
// starts out as the home screen.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { SceneShop::isSceneMenu = true; }
};

}  // namespace screens
