// The game in a window (SDL's dummy video driver, events pushed in) as a
// closed terminal, a damaged or unwritable save and a second copy of the
// game meet it.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "WindowGame.h"
#include "WindowPlayer.h"
#include "eng/Engine.h"
#include "eng/ScreenNotes.h"
#include "support/Children.h"
#include "support/Files.h"

namespace fs = std::filesystem;

namespace {

using testfiles::read;

std::string makeDir() {
    return testfiles::makeDir("session");
}

std::vector<std::string> shown(const eng::ScreenNotes& notes) {
    std::vector<std::string> out;
    for (const auto& n : notes.shown(eng::Director::getInstance()->now())) out.push_back(n.text);
    return out;
}

// The notes in the order they came up, each once for each time it did.
struct NotesSeen {
    std::vector<std::string> appeared;
    std::vector<std::string> last;
    void look(const eng::ScreenNotes& notes) {
        std::vector<std::string> now = shown(notes);
        for (const auto& t : now)
            if (std::find(last.begin(), last.end(), t) == last.end()) appeared.push_back(t);
        last = std::move(now);
    }
};

struct Session {
    int status = -1;
    long long frames = 0;  // frames run until the loop ended
};

// The window on the data folder `data`; `step` runs on every frame with its
// number and the notes on the screen. Ctrl+Q at frame `quitAt`.
Session play(const std::string& data,
             const std::function<void(long long frame, const eng::ScreenNotes&)>& step,
             long long quitAt) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Session s;
    WindowHooks hooks;
    hooks.allowOffscreenVideo = true;
    hooks.perFrameNotes = [&](const eng::ScreenNotes& notes) {
        const long long frame = s.frames++;
        step(frame, notes);
        if (frame == quitAt) Player::key(SDLK_q, KMOD_LCTRL);
    };
    s.status = playInWindow({BRAINVALE_ASSET_DIR, data, "", ""}, hooks);
    return s;
}

int coinsSaved(const std::string& data) {
    auto values = eng::Settings::parse(read(data + "/settings.dat"), "brainvale-settings 1");
    return values && values->count("vzw") ? values->at("vzw").i : -1;
}

}  // namespace

// A closed terminal (SIGHUP) ends the game as SIGTERM and SIGINT do: at
// once, saved, with the window's place kept for the next start.
TEST(WindowSession, EverySignalThatEndsTheGameKeepsTheWindowsPlace) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string data = makeDir();
        Session s = play(
            data,
            [sig](long long frame, const eng::ScreenNotes&) {
                if (frame == 20) ::raise(sig);
            },
            400);
        EXPECT_EQ(s.status, 0);
        EXPECT_LT(s.frames, 100) << "the signal did not end the game";
        EXPECT_TRUE(fs::is_regular_file(data + "/window.txt"));
        fs::remove_all(data);
    }
}

// What the player must know of the saved game is said on the screen, once
// each time it changes: a damaged save set aside at the start; progress
// that cannot be saved (a full disk: no file may grow past a few bytes),
// and that it is saved again.
TEST(WindowSession, TheScreenSaysWhatBecomesOfTheSavedGame) {
    const std::string damaged = makeDir();
    std::ofstream(damaged + "/settings.dat") << "brainvale-settings 1\ni vzq";
    NotesSeen atStart;
    play(
        damaged, [&](long long, const eng::ScreenNotes& notes) { atStart.look(notes); }, 40);
    EXPECT_EQ(atStart.appeared, std::vector<std::string>{"The saved game was damaged: a new game "
                                                         "starts, and the damaged one is kept as "
                                                         "settings.dat.damaged"});
    fs::remove_all(damaged);

    const std::string full = makeDir();
    NotesSeen seen;
    auto room = [](rlim_t bytes) {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    };
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    auto ignored = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    play(
        full,
        [&](long long frame, const eng::ScreenNotes& notes) {
            // Each time the window loses its focus the game is saved.
            if (frame == 60) room(16);
            if (frame == 60 || frame == 100) Player::focus(false);
            if (frame == 80 || frame == 120) Player::focus(true);
            if (frame == 80) room(before.rlim_cur);
            seen.look(notes);
        },
        140);
    ::signal(SIGXFSZ, ignored);
    EXPECT_EQ(seen.appeared, (std::vector<std::string>{"Progress cannot be saved: File too large",
                                                       "Progress is saved again"}));
    fs::remove_all(full);
}

// The lock file removed while the window plays (a careless clean-up), and
// a headless run on the same folder wins level 1 and saves: the window,
// which learns of it at its next save, never writes its older state back.
TEST(WindowSession, ACopyLetInByARemovedLockKeepsItsSave) {
    const std::string data = makeDir();
    const std::string script = data + "/../" + fs::path(data).filename().string() + ".script";
    std::ofstream(script) << "wait 1\ntap 540 620\nwait 1\ndrag 260 800 880 800\nwait 4\n"
                             "expect varJewel 11\n";
    int other = -1;
    NotesSeen seen;
    play(
        data,
        [&](long long frame, const eng::ScreenNotes& notes) {
            if (frame == 60) {
                fs::remove(data + "/settings.dat.lock");
                children::Child run = children::Child::exec(
                    BRAINVALE, {"--headless", "--data-dir", data, "--script", script},
                    [] {
                        int null = ::open("/dev/null", O_RDWR);
                        ::dup2(null, 0);
                        ::dup2(null, 1);
                    },
                    {{"XDG_DATA_HOME", data + "/xdg"}});
                other = run.wait(children::patience(60)).value_or(-1);
            }
            if (frame == 61) Player::focus(false);
            seen.look(notes);
        },
        100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(seen.appeared,
              std::vector<std::string>{
                  "Progress cannot be saved: another copy of the game has saved in its folder"});
    EXPECT_EQ(coinsSaved(data), 11);
    fs::remove(script);
    fs::remove_all(data);
}
