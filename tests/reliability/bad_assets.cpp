// An asset folder where every picture and sound is missing or cut short:
// every screen and level still builds and plays, pictures become
// placeholders, and each missing file is named in one log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Invariants.h"
#include "core/ControlData.h"
#include "sdl/SdlAudio.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// A copy of the assets with every picture and sound deleted (one in three)
// or truncated to nothing, to a few bytes, or to half.
std::string brokenAssets() {
    std::string dir = (fs::temp_directory_path() / "brainvale-badassets-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    fs::copy(BRAINVALE_ASSET_DIR, dir, fs::copy_options::recursive);
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (ext != ".png" && ext != ".jpg" && ext != ".mp3") continue;
        // Half an mp3 still plays: sounds are only deleted or cut to nothing.
        switch (n++ % (ext == ".mp3" ? 3 : 4)) {
            case 0:
                fs::remove(e.path());
                break;
            case 1:
                fs::resize_file(e.path(), 0);
                break;
            case 2:
                fs::resize_file(e.path(), 40);
                break;
            default:
                fs::resize_file(e.path(), e.file_size() / 2);
                break;
        }
    }
    return dir;
}

std::string quoted(const std::string& line) {
    auto a = line.find('"'), b = line.rfind('"');
    return a == std::string::npos || b == a ? "" : line.substr(a + 1, b - a - 1);
}

}  // namespace

TEST(BadAssets, EverySceneBuildsAndPlaysWithPlaceholders) {
    const std::string root = brokenAssets();
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });

    GameHarness h;
    h.launch();
    eng::Assets::setRoot(root);  // before the first screen is built
    // What shows until then came from the whole folder (gone with the
    // frame's autorelease pool).
    eng::Director::getInstance()->setPlaceholder(nullptr);
    h.frames(1);
    eng::Director::getInstance()->getTextureCache()->removeUnusedTextures();
    ASSERT_EQ(eng::Texture::liveCount(), 0u);
    InvariantChecker inv(h);
    inv.start();

    int placeholders = 0;
    std::set<std::string> everLogged;
    for (const Screen& s : everyScreen()) {
        lines.clear();
        s.show();
        h.wait(0.7);
        ASSERT_EQ(h.sceneName(), s.name);
        ASSERT_TRUE(h.frame()->isScheduled("update")) << s.name << " not built";
        // Plays: every button it shows gets a tap (the scene may change).
        std::vector<eng::Vec2> spots;
        for (eng::Node* n : h.findAll("MenuItem"))
            if (n->isVisibleInTree())
                spots.push_back(n->convertToWorldSpace(
                    eng::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2)));
        std::size_t tapped = 0;
        for (eng::Vec2 p : spots) {
            if (h.sceneName() != s.name || tapped++ == 6) break;
            h.tap(p.x, p.y);
            h.wait(0.1);
            ASSERT_EQ(inv.check(), "") << s.name;
        }
        h.wait(0.5);

        // One line per file, naming it; a placeholder for each of them.
        std::map<std::string, int> logged;
        for (const auto& l : lines)
            if (l.rfind("image missing or unreadable", 0) == 0) ++logged[quoted(l)];
        for (const auto& [path, count] : logged) everLogged.insert(path);
        for (const auto& [path, count] : logged) {
            EXPECT_EQ(count, 1) << s.name << ": " << path;
            EXPECT_FALSE(fs::exists(root + "/" + path) && fs::file_size(root + "/" + path) > 0 &&
                         fs::file_size(BRAINVALE_ASSET_DIR "/" + path) ==
                             fs::file_size(root + "/" + path))
                << path << " is whole but was logged";
        }
        for (eng::Node* n : h.findAll("Sprite")) {
            auto* sp = static_cast<eng::Sprite*>(n);
            if (!sp->getTexture() || !sp->getTexture()->isPlaceholder()) continue;
            ++placeholders;
            EXPECT_TRUE(everLogged.count(sp->getImagePath())) << sp->getImagePath();
        }
    }
    EXPECT_GT(placeholders, 100);

    // Sounds: each one the game asked for, played twice on the real mixer
    // (dummy driver): silent, one line per file.
    std::set<std::string> sounds;
    for (const std::string& r : h.audio().requests()) {
        auto sp = r.find(' ');
        if (sp != std::string::npos) sounds.insert(r.substr(sp + 1));
    }
    ASSERT_FALSE(sounds.empty());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    lines.clear();
    {
        eng::SdlAudio mixer;
        for (int round = 0; round < 2; ++round)
            for (const auto& path : sounds) {
                if (path.find("music") != std::string::npos)
                    mixer.playBackgroundMusic(path, true);
                else
                    mixer.playEffect(path, false, 1.f, 0.f, 1.f);
            }
    }
    std::map<std::string, int> soundLines;
    for (const auto& l : lines)
        for (const auto& path : sounds)
            if (l.find(path) != std::string::npos) ++soundLines[path];
    for (const auto& path : sounds) EXPECT_EQ(soundLines[path], 1) << path;

    eng::setLogSink({});
    fs::remove_all(root);
}
