/*
 * Builds a table of named scenes, each paired with a function that launches the game it is handed
 * and drives it with taps and waits until that screen is up. The functions share three helpers,
 * for the home screen, a level and a header dialog, where the dialog helper starts from the level
 * one. Success is checked against the game's own state, and on failure a reason goes into `why`.
 * Nothing launches until a case's function is called.
 */
#include "Scenes.h"

#include <time.h>

#include <cstdio>

#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "screens/SceneHome.h"

namespace bench {

namespace {

// Canvas positions of the buttons a player taps.
constexpr eng::Vec2 kHomeSetting{100, 1800}, kHomeAddCoins{940, 1800};
constexpr eng::Vec2 kEndNext{740, 600};
constexpr eng::Vec2 kPause{100, 1820}, kHint{980, 1820}, kFreeCoins{100, 1640}, kGift{980, 1640};

bool home(Game& h, std::string& why) {
    h.launch();
    if (h.waitUntilBuilt("SceneHome")) return true;
    why = "home not built";
    return false;
}

bool level(Game& h, int n, std::string& why) {
    if (h.launchAtLevel(n)) return true;
    why = "level " + std::to_string(n) + " not built";
    return false;
}

// Brings up level n, taps the canvas position `opener`, then compares the name the header reports
// for its open dialog with the expected one. On a mismatch `why` carries the name that was found
// instead.
bool dialog(Game& h, int n, eng::Vec2 opener, const char* name, std::string& why) {
    if (!level(h, n, why)) return false;
    auto* shell = h.layer<LevelShell>();
    if (!shell || !shell->header) {
        why = "no header";
        return false;
    }
    // The gift needs its clock moved before the tap: 4 x 3600 = 14400 seconds past the stored
    // time, plus half a second so the wait is clearly over. The frames and the short wait then let
    // the header take in the new time.
    if (std::string(name) == "gift") {
        // Four hours on: the gift box is ready and animating.
        h.host().setWallClock(ControlData::mTimeAds + 14400.5);
        shell->header->timeGiftTick = 0.95f;
        h.frames(4);
        h.wait(0.35);
    }
    h.tap(opener.x, opener.y);
    h.wait(0.5);  // opening animations settle
    // Wrapping the reported name in a string makes this a comparison of characters, not of
    // pointers.
    if (std::string(shell->header->openDialogName()) == name) return true;
    why = std::string("dialog is ") + shell->header->openDialogName();
    return false;
}

}  // namespace

Game::Game(eng::Size screen, std::string dataDir, double startTime)
    : GameDriver([&] {
          // The lambda runs at once, because the base class needs its finished options before this
          // object's own body starts. A startTime of zero or less leaves the driver's default
          // clock in place.
          Options o;
          o.screen = screen;
          o.assetRoot = BRAINVALE_ASSET_DIR;
          o.dataDir = std::move(dataDir);
          if (startTime > 0) o.startTime = startTime;
          return o;
      }()) {}

double cpuSeconds() {
    timespec ts{};
    // This clock advances only while the calling thread runs, so sleeping and work on other
    // threads are not counted. A reading of 2 s and 500,000,000 ns gives 2.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

SceneCase levelScene(int n) {
    char name[16];
    // Two digits with a leading zero, so 7 becomes "level07" and the names sort in level order.
    std::snprintf(name, sizeof name, "level%02d", n);
    // n is captured by value since the function is called long after levelScene has returned.
    return {name, [n](Game& h, std::string& why) {
                if (!level(h, n, why)) return false;
                h.wait(0.5);
                return true;
            }};
}

std::vector<SceneCase> allScenes() {
    std::vector<SceneCase> out;
    out.push_back({"home", [](Game& h, std::string& why) {
                       if (!home(h, why)) return false;
                       h.wait(0.5);
                       return true;
                   }});
    out.push_back({"settings", [](Game& h, std::string& why) {
                       if (!home(h, why)) return false;
                       h.tap(kHomeSetting.x, kHomeSetting.y);
                       h.wait(0.5);
                       // The tap alone proves nothing, so the layer's own flag is read after the
                       // wait; a missing layer counts as not open.
                       auto* layer = h.layer<SceneHome>();
                       if (layer && layer->isSettingOpen) return true;
                       why = "settings panel not open";
                       return false;
                   }});
    out.push_back({"shop", [](Game& h, std::string& why) {
                       if (!home(h, why)) return false;
                       h.tap(kHomeAddCoins.x, kHomeAddCoins.y);
                       if (!h.waitUntilBuilt("SceneShop")) {
                           why = "shop not built";
                           return false;
                       }
                       h.wait(0.5);
                       return true;
                   }});
    // Level complete, with its box opened.
    out.push_back({"end", [](Game& h, std::string& why) {
                       if (!level(h, 1, why)) return false;
                       // Finishes the level by calling the shell directly, without playing it
                       // through.
                       h.layer<LevelShell>()->sendNextLevel();
                       if (!h.waitUntilBuilt("SceneEnd")) {
                           why = "level complete not built";
                           return false;
                       }
                       h.wait(2.5);
                       return true;
                   }});
    // The rate dialog follows the level complete screen of every third level.
    out.push_back({"rate", [](Game& h, std::string& why) {
                       if (!level(h, 2, why)) return false;
                       h.layer<LevelShell>()->sendNextLevel();
                       if (!h.waitUntilBuilt("SceneEnd")) {
                           why = "level complete not built";
                           return false;
                       }
                       h.wait(2.5);
                       // The next button belongs to the level complete screen, so the tap has to
                       // come after that screen is built and has had its 2.5 seconds.
                       h.tap(kEndNext.x, kEndNext.y);
                       if (!h.waitUntilBuilt("SceneRate")) {
                           why = "rate not shown after level 2";
                           return false;
                       }
                       h.wait(0.5);
                       return true;
                   }});
    for (int n = 1; n <= 31; ++n) out.push_back(levelScene(n));
    out.push_back(
        {"pause", [](Game& h, std::string& why) { return dialog(h, 1, kPause, "pause", why); }});
    // All fifty cells unlocked up to the last level, the grid scrolled to it.
    out.push_back(
        {"pause31", [](Game& h, std::string& why) { return dialog(h, 31, kPause, "pause", why); }});
    out.push_back(
        {"hint", [](Game& h, std::string& why) { return dialog(h, 5, kHint, "hint", why); }});
    out.push_back({"freecoins", [](Game& h, std::string& why) {
                       return dialog(h, 5, kFreeCoins, "freecoins", why);
                   }});
    out.push_back(
        {"gift", [](Game& h, std::string& why) { return dialog(h, 1, kGift, "gift", why); }});
    return out;
}

}  // namespace bench
