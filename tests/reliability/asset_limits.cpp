// Asset files that lie: a picture whose header claims a size no picture of
// the game has, and sounds that are missing or cut short in the headless
// mode, where nothing decodes them. Each is refused and said once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Headless.h"
#include "sdl/SdlGraphics.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    std::string dir;
    Folder() {
        dir = (fs::temp_directory_path() / "brainvale-assets-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
    }
    ~Folder() { fs::remove_all(dir); }
    std::string path(const std::string& rel) const { return dir + "/" + rel; }
    void write(const std::string& rel, const std::string& bytes) const {
        fs::create_directories(fs::path(path(rel)).parent_path());
        std::ofstream(path(rel), std::ios::binary) << bytes;
    }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void savePng(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// A PNG that is only a header claiming w x h, and a JPEG likewise.
std::string pngHeader(unsigned w, unsigned h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + "crc!" + std::string(64, 'x');
    return s;
}
std::string jpegHeader(unsigned w, unsigned h) {
    std::string s("\xFF\xD8\xFF\xE0\x00\x04JF\xFF\xC0\x00\x11\x08", 13);
    for (unsigned v : {h, w}) s += {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
    return s + std::string("\x03\x01\x22\x00", 4) + std::string(64, 'x');
}

TEST(AssetLimits, APictureLargerThanAnyOfTheGameIsRefusedAndRememberedAsFailed) {
    Folder f;
    savePng(f.path("ok.png"), 64, 64);
    savePng(f.path("wide.png"), 5000, 1);  // small file, but no picture is that wide
    f.write("huge.png", pngHeader(30000, 30000));
    f.write("huge.jpg", jpegHeader(30000, 30000));
    {
        eng::SdlGraphics g;
        EXPECT_NE(g.loadImage(f.path("ok.png")), nullptr);
        for (const char* bad : {"wide.png", "huge.png", "huge.jpg"})
            EXPECT_EQ(g.loadImage(f.path(bad)), nullptr) << bad;
    }

    // The game's cache: a failed picture is tried and reported once, even
    // though its placeholder is released with every scene.
    eng::HeadlessOptions ho;
    ho.assetRoot = f.dir;
    ho.dataDir = f.path("data");
    eng::HeadlessHost host(ho);
    LogCapture log;
    auto* cache = eng::Director::getInstance()->getTextureCache();
    for (int scene = 0; scene < 3; ++scene) {
        eng::Sprite* s = eng::Sprite::create("huge.png");
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        eng::Sprite* good = eng::Sprite::create("ok.png");
        EXPECT_FALSE(good->getTexture()->isPlaceholder());
        // Nothing holds them: the pool drops them, the purge after a scene
        // change their textures.
        eng::AutoreleasePool::drain();
        cache->removeUnusedTextures();
        EXPECT_EQ(cache->getTextureForKey("huge.png"), nullptr);
    }
    EXPECT_EQ(log.count("huge.png"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AssetLimits, APictureCutShortIsRefusedAtEveryLength) {
    // A 320 x 320 picture of one colour, palette and transparency, as the
    // asset generator writes it. libpng loops for ever on some of its cuts
    // (inside the tRNS chunk).
    const unsigned char whole[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x01, 0x40, 0x00, 0x00, 0x01, 0x40, 0x01, 0x03, 0x00, 0x00, 0x00, 0xf7,
        0x5e, 0x37, 0xe9, 0x00, 0x00, 0x00, 0x03, 0x50, 0x4c, 0x54, 0x45, 0x47, 0x70, 0x4c, 0x82,
        0xfa, 0xd2, 0xd2, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8,
        0x66, 0x00, 0x00, 0x00, 0x23, 0x49, 0x44, 0x41, 0x54, 0x68, 0xde, 0xed, 0xc1, 0x01, 0x0d,
        0x00, 0x00, 0x00, 0xc2, 0xa0, 0xf7, 0x4f, 0x6d, 0x0f, 0x07, 0x14, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfc, 0x1a, 0x33, 0x40, 0x00, 0x01, 0xb9,
        0xdb, 0x31, 0x60, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    Folder f;
    f.write("whole.png", std::string(reinterpret_cast<const char*>(whole), sizeof whole));
    eng::SdlGraphics g;
    EXPECT_NE(g.loadImage(f.path("whole.png")), nullptr);
    for (std::size_t n = 1; n < sizeof whole; ++n) {
        f.write("cut.png", std::string(reinterpret_cast<const char*>(whole), n));
        EXPECT_EQ(g.loadImage(f.path("cut.png")), nullptr) << "cut to " << n << " bytes";
    }
}

TEST(AssetLimits, TheHeadlessModeReportsEachBrokenSoundOnce) {
    Folder f;
    const std::string whole = readAll(std::string(BRAINVALE_ASSET_DIR) + "/raw/button_click.mp3");
    ASSERT_GT(whole.size(), 1000u);
    f.write("raw/whole.mp3", whole);
    f.write("raw/half.mp3", whole.substr(0, whole.size() / 2));  // still plays
    f.write("raw/cut.mp3", whole.substr(0, 40));
    f.write("raw/empty.mp3", "");
    f.write("raw/tagged.mp3", std::string("ID3\x03\0\0\0\0\x10\0", 10) + std::string(100, '\0'));
    fs::create_directories(f.path("raw/folder.mp3"));

    eng::HeadlessOptions ho;
    ho.assetRoot = f.dir;
    ho.dataDir = f.path("data");
    eng::HeadlessHost host(ho);
    LogCapture log;
    eng::RecordingAudio plain;  // what the requests alone record
    for (int round = 0; round < 2; ++round) {
        for (eng::AudioPlayer* a : {&host.audio(), static_cast<eng::AudioPlayer*>(&plain)}) {
            for (const char* p : {"raw/whole.mp3", "raw/half.mp3", "raw/cut.mp3", "raw/empty.mp3",
                                  "raw/tagged.mp3", "raw/folder.mp3", "raw/none.mp3"})
                a->playEffect(p, false, 1.f, 0.f, 1.f);
            a->playBackgroundMusic("raw/none-music.mp3", true);
        }
    }
    for (const char* bad : {"raw/cut.mp3", "raw/empty.mp3", "raw/tagged.mp3", "raw/folder.mp3",
                            "raw/none.mp3", "raw/none-music.mp3"})
        EXPECT_EQ(log.count(bad), 1) << bad;
    EXPECT_EQ(log.count("whole.mp3"), 0);
    EXPECT_EQ(log.count("half.mp3"), 0);
    EXPECT_EQ(log.lines.size(), 6u);
    // Every request is still recorded as it was made.
    EXPECT_EQ(host.recorder().requests(), plain.requests());
}

}  // namespace
