// A platform without SDL for the core tests: images and fonts are names in
// tables, text measures a fixed 10 x 20 units per character at size 20, and
// the renderer writes down what it is asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Platform.h"

namespace fake {

// Stands in for image data without holding pixels: just a size and a label. The renderer below
// copies the label into its record, so a test compares strings instead of colours.
struct Tex : eng::TextureData {
    Tex(int w, int h, std::string what) : w_(w), h_(h), what(std::move(what)) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    int w_, h_;
    std::string what;
};

// CoreTest sets this as the assets root and rel() strips it again, so both must use the same
// value.
inline constexpr const char* kRoot = "fake-assets";

class Graphics : public eng::Graphics {
public:
    std::map<std::string, eng::Size> images;  // asset path -> size
    std::set<std::string> fonts;              // usable font asset paths
    // Counts rasterText calls only; measuring leaves it alone, so a test can tell whether a text
    // was drawn anew.
    int rasters = 0;

    // "fake-assets/a.png" becomes "a.png". A path not under the root gets "<outside>" in front, so
    // it cannot match a plain relative name in the tables.
    static std::string rel(const std::string& full) {
        std::string prefix = std::string(kRoot) + "/";
        return full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : "<outside>" + full;
    }
    std::unique_ptr<eng::TextureData> loadImage(const std::string& full) override {
        auto it = images.find(rel(full));
        // An image no test has registered fails to load.
        if (it == images.end()) return nullptr;
        return std::make_unique<Tex>(int(it->second.width), int(it->second.height), it->first);
    }
    std::unique_ptr<eng::TextureData> makeSolid(int w, int h, eng::Color4 c) override {
        // Only this exact opaque colour is labelled "magenta"; the label of any other drops its
        // colour.
        return std::make_unique<Tex>(w, h,
                                     c == eng::Color4{255, 0, 255, 255} ? "magenta" : "solid");
    }
    eng::Size measureText(const std::string& text, const eng::TextStyle& s) override {
        // "abcd" at size 20 measures 4 * 20 / 2 = 40 wide and 20 high. It counts bytes, so a
        // multi-byte UTF-8 character is wider, and wrapping and outlines have no effect.
        return eng::Size(float(text.size()) * s.size / 2, s.size);
    }
    std::unique_ptr<eng::TextureData> rasterText(const std::string& text,
                                                 const eng::TextStyle& s) override {
        ++rasters;
        eng::Size m = measureText(text, s);
        return std::make_unique<Tex>(int(m.width), int(m.height), "text:" + text);
    }
    bool fontUsable(const std::string& full) override { return fonts.count(rel(full)) > 0; }
};

class Platform : public eng::Platform {
public:
    // Moves only when a test assigns it; CoreTest::frames() passes time to the director but leaves
    // this as it is.
    double clock = 1767225600.0;
    eng::RecordingAudio recorder;
    Graphics gfx;
    std::string dir = ".";
    double wallClock() const override { return clock; }
    eng::AudioPlayer& audio() override { return recorder; }
    eng::Graphics& graphics() override { return gfx; }
    std::string dataDir() const override { return dir; }
};

class Renderer : public eng::Renderer {
public:
    struct Op {
        std::string what;  // texture name, "fill", "clip" or "unclip"
        eng::Affine toWorld;
        uint8_t opacity = 0;
        eng::Rect clip;
        eng::Color3 color;
    };
    std::vector<Op> ops;
    // Frames drawn, and what the director said of the last one.
    int drawn = 0;
    std::uint64_t since = 0;
    std::vector<eng::Rect> damage;
    void beginFrame() override {
        ops.clear();
        ++drawn;
    }
    void drawTexture(eng::TextureData& t, const eng::Affine& m, eng::Color3 c, uint8_t o) override {
        ops.push_back({static_cast<Tex&>(t).what, m, o, {}, c});
    }
    void fillRect(const eng::Affine& m, eng::Size, eng::Color4, uint8_t o) override {
        ops.push_back({"fill", m, o, {}, {}});
    }
    void pushClip(const eng::Rect& r) override { ops.push_back({"clip", {}, 0, r, {}}); }
    void popClip() override { ops.push_back({"unclip", {}, 0, {}, {}}); }
    void endFrame() override {
        shown_ = pending_;
        pending_ = 0;
    }
    // Keeps the frames it is given, as a target that keeps its pixels would.
    void prepareFrame(std::uint64_t frame, std::uint64_t from,
                      const std::vector<eng::Rect>& changed) override {
        pending_ = frame;
        since = from;
        damage = changed;
    }
    std::uint64_t shownFrame() const override { return shown_; }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const Op& o : ops) v.push_back(o.what);
        return v;
    }

private:
    std::uint64_t shown_ = 0, pending_ = 0;
};

// A director with the fake platform on a 1080 x 1920 frame, 40 frames per
// second, log lines captured. Everything is released between tests.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = eng::Director::getInstance();
        // The director is shared by all tests, so what an earlier one left is dropped before the
        // new platform goes in.
        dir->reset();
        dir->setPlatform(&platform);
        auto view =
            std::make_unique<eng::View>("test", eng::Size(1080, 1920), eng::Size(1080, 1920));
        // Design and frame size are equal, so one design unit is one pixel.
        view->setDesignResolutionSize(1080, 1920, eng::FitPolicy::FixedWidth);
        dir->setView(std::move(view));
        dir->setAnimationInterval(0.025);
        eng::Assets::setRoot(kRoot);
        // The sink captures this fixture, so TearDown() must replace it before the fixture is
        // destroyed.
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        nodesBefore = eng::Node::liveCount();
        texturesBefore = eng::Texture::liveCount();
    }
    void TearDown() override {
        // Must come before the leak counts, so that what the director still holds is released and
        // not taken for a leak.
        dir->reset();
        dir->setPlatform(nullptr);
        eng::setLogSink({});
        eng::Assets::setRoot("");
        EXPECT_EQ(eng::Node::liveCount(), nodesBefore) << "nodes leaked";
        EXPECT_EQ(eng::Texture::liveCount(), texturesBefore) << "textures leaked";
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) dir->mainLoop(0.025f);
    }
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        dir->runWithScene(s);
        return s;
    }
    eng::Sprite* sprite(const std::string& name, float w, float h) {
        // Registered before the sprite is created, so that loading the image finds its size.
        platform.gfx.images[name] = eng::Size(w, h);
        return eng::Sprite::create(name);
    }
    eng::EventDispatcher& events() { return *dir->getEventDispatcher(); }
    void tap(eng::Vec2 p, int id = 1) {
        events().touchBegan(id, p);
        events().touchEnded(id, p);
    }

    eng::Director* dir = nullptr;
    Platform platform;
    std::vector<std::string> logs;
    std::size_t nodesBefore = 0, texturesBefore = 0;
};

}  // namespace fake
