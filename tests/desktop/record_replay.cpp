// A session played in the window is recorded (--record) and the headless
// mode plays the recording again to the same state. The window runs on
// SDL's dummy video driver, so no display is needed; the player is SDL
// events pushed in on chosen frames: clicks and drags, the back key, the
// mouse wheel, focus lost and found, a resize, fullscreen, a purchase the
// host answers, and Ctrl+Q.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "DesktopHost.h"
#include "ScriptRecorder.h"
#include "StateDump.h"
#include "WindowGame.h"
#include "WindowPlayer.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "eng/Engine.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program itself, as a player replaying a bug report runs it, with the
// player's own data folder in `home`; its exit status, what it wrote.
std::pair<int, std::string> replay(const fs::path& script, const fs::path& home,
                                   const fs::path& out) {
    const std::string command = "XDG_DATA_HOME='" + home.string() +
                                "' '" BRAINVALE "' --headless --script '" + script.string() +
                                "' </dev/null >'" + out.string() + "'";
    const int st = std::system(command.c_str());
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, read(out)};
}

}  // namespace

TEST(RecordAndReplay, ASessionInTheWindowPlaysAgainHeadlessToTheSameState) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string base = (fs::temp_directory_path() / "brainvale-record-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(base.data()));
    const fs::path scratch = base;
    const fs::path recording = scratch / "session.txt";

    // What the player does, by the frame it is done on (40 a second). The
    // steps leave the game time to build each screen.
    const std::map<long long, std::function<void()>> steps = {
        {30, [] { Player::click(940, 1800); }},   // add coins: the shop
        {70, [] { Player::click(540, 800); }},    // coin pack 3, bought a second later
        {130, [] { Player::key(SDLK_ESCAPE); }},  // the back key closes the shop
        {160, [] { Player::click(540, 620); }},   // play: level 1
        {200, [] { Player::key(SDLK_ESCAPE); }},  // the pause menu and its level grid
        {210, [] { Player::wheel(540, 1000, -2); }},
        {225, [] { Player::focus(false); }},
        {245, [] { Player::focus(true); }},
        {260, [] { Player::button(SDL_MOUSEBUTTONDOWN, 800, 1000); }},  // the grid dragged
        {261, [] { Player::motion(700, 1000); }},
        {262, [] { Player::motion(550, 1000); }},
        {263, [] { Player::motion(400, 1002); }},
        {264, [] { Player::button(SDL_MOUSEBUTTONUP, 400, 1002); }},
        {280, [] { SDL_SetWindowSize(theWindow(), 500, 700); }},
        {295, [] { Player::key(SDLK_F11); }},
        {310, [] { Player::key(SDLK_BACKSPACE); }},                    // the pause menu closes
        {325, [] { Player::button(SDL_MOUSEBUTTONDOWN, 260, 800); }},  // level 1's knob
        {326, [] { Player::motion(500, 800); }},
        {327, [] { Player::motion(700, 805); }},
        {328, [] { Player::motion(880, 800); }},
        {329, [] { Player::button(SDL_MOUSEBUTTONUP, 880, 800); }},
        {480, [] { Player::key(SDLK_q, KMOD_LCTRL); }},
    };
    long long frame = 0;
    WindowHooks hooks;
    hooks.allowOffscreenVideo = true;
    hooks.perFrame = [&] {
        if (auto it = steps.find(frame++); it != steps.end()) it->second();
    };
    automation::Json played;
    hooks.atQuit = [&](const DesktopHost& host, const ScriptRecorder* recorder) {
        ASSERT_NE(recorder, nullptr);
        automation::StateInputs in;
        in.time = static_cast<double>(recorder->frames()) *
                  eng::Director::getInstance()->getAnimationInterval();
        in.host = &host.requests();
        played = automation::stateJson(in);
    };
    WindowGameOptions opts;
    opts.assets = BRAINVALE_ASSET_DIR;
    opts.dataDir = (scratch / "data").string();
    opts.record = recording.string();
    ASSERT_EQ(playInWindow(opts, hooks), 0);
    ASSERT_FALSE(played.is_null());

    // The session went where the steps lead, and the recording holds every
    // kind of thing the player did.
    EXPECT_EQ(played["scene"], "SceneEnd");
    EXPECT_EQ(played["varJewel"], 1 + 2400 + 10);
    const std::string script = read(recording);
    for (const char* line :
         {"\nnow ", "\nscreen ", "\nsetting vzy double ", "\ndown 0 ", "\nmove 0 ", "\nup 0 ",
          "\nback\n", "\nwheel ", "\nbackground\n", "\nforeground\n", "\nresize 500x700\n",
          "\nresize 1024x768\n", "\npurchase ok\n", "\nwait "})
        EXPECT_NE(script.find(line), std::string::npos) << "no \"" << line << "\" in\n" << script;

    // Played again from the recording alone, with a dump at its end.
    const fs::path again = scratch / "replay.txt";
    std::ofstream(again, std::ios::binary) << script << "dump -\n";
    const auto [status, out] = replay(again, scratch / "home", scratch / "replayed.json");
    ASSERT_EQ(status, 0) << out;
    automation::Json replayed = automation::Json::parse(out, nullptr, false);
    ASSERT_FALSE(replayed.is_discarded()) << out.substr(0, 400);
    // The window's mixer keeps no list of what it played.
    played.erase("audio");
    replayed.erase("audio");
    EXPECT_EQ(played.dump(2), replayed.dump(2))
        << nlohmann::json::diff(nlohmann::json(played), nlohmann::json(replayed)).dump(2);

    // The replay kept out of the player's saved game: it ran on a folder of
    // its own.
    EXPECT_FALSE(fs::exists(scratch / "home" / "brainvale"));
    fs::remove_all(scratch);
}
