// Every asset the game's code names exists under assets/ and loads through
// the engine as a real picture, font or sound, never as a placeholder.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/ControlData.h"
#include "eng/Engine.h"
#include "eng/Platform.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Paths built from a number: the numbers the game uses with each.
const std::map<std::string, std::pair<int, int>> kNumbered = {
    {"8/8_%d.png", {0, 15}},     {"12/12_%d.png", {0, 3}},       {"17/17_%d.png", {0, 5}},
    {"19/19_%d.png", {0, 17}},   {"20/20_%d.png", {0, 8}},       {"21/21_%d.png", {0, 6}},
    {"22/22_%d.png", {0, 2}},    {"24/24_%d.png", {0, 4}},       {"25/25_0%d.png", {1, 9}},
    {"26/26_%d.png", {0, 13}},   {"27/27_%d.png", {0, 3}},       {"28/28_%d.png", {0, 3}},
    {"end/end_e%d.png", {0, 2}}, {"img/img_gift%d.png", {0, 7}},
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool isAssetPath(const std::string& s) {
    static const char* const kExt[] = {".png", ".jpg", ".mp3", ".TTF"};
    auto slash = s.find('/');
    if (slash == std::string::npos || slash == 0 || s.find('/', slash + 1) != std::string::npos)
        return false;
    for (char ch : s.substr(0, slash))
        if (!(std::islower(static_cast<unsigned char>(ch)) ||
              std::isdigit(static_cast<unsigned char>(ch)) || ch == '_'))
            return false;
    for (const char* ext : kExt)
        if (s.size() > slash + 1 + std::strlen(ext) && s.ends_with(ext)) return true;
    return false;
}

// The asset paths written out in the game's sources, with printf-style
// numbers normalised to %d. Paths glued from pieces ("8/8_" + n + ".png")
// are normalised the same way. (Scanned by hand: std::regex trips GCC's
// uninitialised-use warning under the sanitizers.)
std::set<std::string> pathsInCode() {
    std::set<std::string> out;
    for (const auto& e :
         fs::recursive_directory_iterator(fs::path(BRAINVALE_SOURCE_DIR) / "game")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::string text = readFile(e.path());
        std::vector<std::string> literals;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\'' && i + 2 < text.size() && text[i + 2] == '\'') {
                i += 2;  // a character literal such as '"'
                continue;
            }
            if (text[i] != '"') continue;
            std::string lit;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                lit += text[i];
            }
            literals.push_back(lit);
        }
        for (std::size_t k = 0; k < literals.size(); ++k) {
            std::string lit = literals[k];
            for (auto pos = lit.find("%ld"); pos != std::string::npos; pos = lit.find("%ld"))
                lit.replace(pos, 3, "%d");
            if (isAssetPath(lit)) {
                out.insert(lit);
            } else if (k + 1 < literals.size() && literals[k + 1] == ".png" &&
                       lit.find('/') != std::string::npos && isAssetPath(lit + "0.png")) {
                out.insert(lit + "%d.png");  // "dir/name_" + number + ".png"
            }
        }
    }
    return out;
}

std::vector<std::string> expand(const std::string& pattern) {
    auto at = pattern.find("%d");
    if (at == std::string::npos) return {pattern};
    auto range = kNumbered.find(pattern);
    if (range == kNumbered.end()) return {};
    std::vector<std::string> out;
    for (int n = range->second.first; n <= range->second.second; ++n) {
        out.push_back(pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2));
    }
    return out;
}

bool looksLikeMp3(const std::string& bytes) {
    if (bytes.size() < 1024) return false;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    return bytes.compare(0, 3, "ID3") == 0 || (b(0) == 0xFF && (b(1) & 0xE0) == 0xE0);
}

}  // namespace

TEST(Assets, EveryPathInTheCodeLoadsForReal) {
    GameHarness h;
    h.launch();
    auto paths = pathsInCode();
    ASSERT_GT(paths.size(), 150u) << "the scan found too little; is the source dir right?";

    auto* cache = eng::Director::getInstance()->getTextureCache();
    for (const auto& pattern : paths) {
        auto files = expand(pattern);
        ASSERT_FALSE(files.empty()) << pattern << ": a numbered path the table above lacks";
        for (const auto& rel : files) {
            SCOPED_TRACE(rel);
            ASSERT_TRUE(fs::exists(fs::path(BRAINVALE_ASSET_DIR) / rel));
            if (rel.ends_with(".png") || rel.ends_with(".jpg")) {
                eng::Texture* t = cache->addImage(rel);
                ASSERT_NE(t, nullptr);
                EXPECT_FALSE(t->isPlaceholder());
            } else if (rel.ends_with(".TTF")) {
                auto full = eng::Assets::resolve(rel);
                ASSERT_TRUE(full);
                EXPECT_TRUE(
                    eng::Director::getInstance()->getPlatform()->graphics().fontUsable(*full));
            } else {
                EXPECT_TRUE(looksLikeMp3(readFile(fs::path(BRAINVALE_ASSET_DIR) / rel)));
            }
        }
    }
}

// Playing through every level and screen names no asset that is missing.
TEST(Assets, NoSceneLogsAMissingAsset) {
    std::vector<std::string> missing;
    eng::setLogSink([&](const std::string& line) {
        if (line.find("missing") != std::string::npos ||
            line.find("cannot load") != std::string::npos)
            missing.push_back(line);
    });
    {
        GameHarness h;
        h.launch();
        h.wait(0.6);
        for (int n = 1; n <= 31; ++n) {
            ControlData::sendLevel(n);
            h.wait(0.7);
            auto* level = h.layer<LevelShell>();
            ASSERT_NE(level, nullptr) << "level " << n;
            // The hint picture (bought), the pause menu and the free-coins dialog.
            ControlData::setIsHints(n);
            level->header->initLayerHint();
            h.frames(2);
            level->header->buttonCloseDialog(nullptr);
            level->header->initLayerPause();
            h.frames(2);
            level->header->buttonCloseDialog(nullptr);
            level->header->initLayerWatchAds();
            h.frames(2);
            level->header->buttonCloseDialog(nullptr);
        }
        h.layer<LevelShell>()->sendNextLevel();
        h.wait(4.0);  // the level complete screen with its box open
        EXPECT_EQ(h.sceneName(), "SceneEnd");
    }
    eng::setLogSink({});
    EXPECT_TRUE(missing.empty()) << missing.size() << " lines, first: " << missing.front();
}
