// The headless host's clock, the SDL renderer's texture upload cache and
// clip stack, and text measured with the real font.
#include <SDL_ttf.h>

#include <fstream>

#include "backend_support.h"
#include "eng/Desktop.h"
#include "eng/DrawList.h"
#include "eng/ScreenNotes.h"
#include "eng/Startup.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

using namespace eng;
using namespace backend_test;

namespace {

TEST(HeadlessClock, MovesOnlyByStepAndAdvance) {
    Scratch scratch;
    auto opts = scratch.options({540, 960});
    opts.startTime = 1000.0;
    HeadlessHost host(opts);
    TestApp app;
    app.build = [] { return Scene::create(); };
    ASSERT_TRUE(host.launch(app));
    Director* d = Director::getInstance();
    EXPECT_EQ(host.wallClock(), 1000.0);
    EXPECT_EQ(d->now(), 1000.0);

    // Input and screenshots take no time.
    host.touchDown(0, {10, 10});
    host.touchUp(0, {10, 10});
    host.keyBack();
    ASSERT_TRUE(host.screenshot(scratch.path("a.png")));
    EXPECT_EQ(host.wallClock(), 1000.0);

    std::uint64_t f0 = d->getFrameCount();
    host.step(3);
    EXPECT_DOUBLE_EQ(host.wallClock(), 1000.075);
    EXPECT_EQ(d->getFrameCount(), f0 + 3);
    host.advance(1.0);  // 40 frames
    EXPECT_NEAR(host.wallClock(), 1001.075, 1e-9);
    EXPECT_EQ(d->getFrameCount(), f0 + 43);
    host.advance(0.0374);  // rounds to one frame
    EXPECT_EQ(d->getFrameCount(), f0 + 44);

    // Stopped animation: no frames, but the clock still moves.
    d->stopAnimation();
    host.step(4);
    EXPECT_EQ(d->getFrameCount(), f0 + 44);
    EXPECT_NEAR(host.wallClock(), 1001.2, 1e-9);
    d->startAnimation();

    host.setWallClock(5000.0);
    EXPECT_EQ(d->now(), 5000.0);
    EXPECT_EQ(d->getFrameCount(), f0 + 44);
}

TEST(HeadlessHostLife, InstallsPlatformViewAndSettingsAndLeavesNoPlatformBehind) {
    Scratch scratch;
    {
        auto opts = scratch.options({600, 800});
        opts.config.name = "named by the application";
        opts.config.settingsFile = "saved.txt";
        opts.config.frameInterval = 0.5;
        Director::getInstance()->setView(nullptr);
        HeadlessHost host(opts);
        // The config's interval is set before the application's launch step.
        struct : TestApp {
            double interval = 0;
            bool applicationDidFinishLaunching() override {
                interval = Director::getInstance()->getAnimationInterval();
                return TestApp::applicationDidFinishLaunching();
            }
        } app;
        ASSERT_TRUE(host.launch(app));
        EXPECT_EQ(app.interval, 0.5);
        Director* d = Director::getInstance();
        EXPECT_EQ(d->getPlatform(), &host);
        ASSERT_NE(d->getView(), nullptr);
        EXPECT_EQ(d->getView()->getName(), "named by the application");
        EXPECT_EQ(d->getView()->getFrameSize(), Size(600, 800));
        EXPECT_EQ(Settings::getInstance()->getFilePath(), scratch.path("saved.txt"));
        EXPECT_EQ(Assets::getRoot(), scratch.dir());
        // The file names its format by the config's header.
        Settings::getInstance()->flush();
        std::ifstream saved(scratch.path("saved.txt"));
        std::string first;
        std::getline(saved, first);
        EXPECT_EQ(first, opts.config.settingsHeader);
    }
    EXPECT_EQ(Director::getInstance()->getPlatform(), nullptr);
    // A second host with another frame size gets its own size.
    HeadlessHost again(scratch.options({1536, 2048}));
    TestApp app;
    ASSERT_TRUE(again.launch(app));
    EXPECT_EQ(Director::getInstance()->getView()->getFrameSize(), Size(1536, 2048));
}

TEST(TextMeasure, LabelContentSizeComesFromTheFont) {
    Scratch scratch;
    HeadlessHost host(scratch.options({540, 960}));
    const std::string font = scratch.font();
    ASSERT_EQ(TTF_Init(), 0);
    struct Case {
        const char* text;
        int size;
    } cases[] = {{"Brainvale 42", 48}, {"W", 20}, {"a much longer line of text", 96}};
    for (const Case& c : cases) {
        TTF_Font* f = TTF_OpenFont(testFont().c_str(), c.size);
        ASSERT_NE(f, nullptr);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, c.text, &w, &h);
        Label* l = Label::createWithTTF(c.text, font, static_cast<float>(c.size));
        EXPECT_NEAR(l->getContentSize().width, w, 1.f) << c.text;
        EXPECT_NEAR(l->getContentSize().height, TTF_FontHeight(f), 1.f) << c.text;
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

TEST(TextMeasure, WrapsAlignsAndOutlines) {
    SdlGraphics g;
    TextStyle st;
    st.fontPath = testFont();
    st.size = 40;
    Size one = g.measureText("word", st);
    ASSERT_GT(one.width, 0);

    st.wrapWidth = one.width * 2.5f;  // two words fit on a line, not three
    Size wrapped = g.measureText("word word word word word", st);
    EXPECT_NEAR(wrapped.width, std::floor(st.wrapWidth), 1.f);
    EXPECT_GT(wrapped.height, 2.5f * one.height);
    EXPECT_LT(wrapped.height, 3.5f * one.height);
    auto tex = g.rasterText("word word word word word", st);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), static_cast<int>(wrapped.width));
    EXPECT_EQ(tex->height(), static_cast<int>(wrapped.height));

    st.wrapWidth = 0;
    st.outlineWidth = 3;
    Size outlined = g.measureText("word", st);
    EXPECT_EQ(outlined.width, one.width + 6);
    EXPECT_EQ(outlined.height, one.height + 6);

    // Right alignment puts a short line's ink at the right of the raster.
    st.outlineWidth = 0;
    st.wrapWidth = one.width * 4;
    auto inkColumns = [&](TextHAlign a) {
        st.hAlign = a;
        auto t = g.rasterText("word", st);
        auto* s = static_cast<SdlTextureData*>(t.get())->surface();
        int minX = s->w, maxX = -1;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        SDL_UnlockSurface(s);
        return std::make_pair(minX, maxX);
    };
    auto left = inkColumns(TextHAlign::Left);
    auto right = inkColumns(TextHAlign::Right);
    auto centre = inkColumns(TextHAlign::Center);
    EXPECT_LT(left.first, one.width * 0.3f);
    EXPECT_GT(right.first, one.width * 2.9f);
    EXPECT_NEAR((centre.first + centre.second) / 2.f, st.wrapWidth / 2.f, 4.f);

    EXPECT_FALSE(g.fontUsable("/nonexistent/font.ttf"));
    EXPECT_EQ(g.rasterText("x", TextStyle{}), nullptr);
}

class SurfaceRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        target = makeRgbaSurface(64, 64);
        r = SdlRenderer::forSurface(target);
        ASSERT_NE(r, nullptr);
        view.setDesignResolutionSize(64, 64, FitPolicy::FixedWidth);
        r->setView(&view);
    }
    void TearDown() override {
        r.reset();
        SDL_FreeSurface(target);
    }
    Color4 px(int x, int y) {
        const auto* p = static_cast<const uint8_t*>(target->pixels) + y * target->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static Affine at(float x, float y) { return {1, 0, 0, 1, x, y}; }

    SDL_Surface* target = nullptr;
    std::unique_ptr<SdlRenderer> r;
    View view{"test", {64, 64}, {1080, 1920}};
    SdlGraphics g;
};

TEST_F(SurfaceRenderer, UploadsEachTextureOnceAndDropsDeadOnes) {
    // A renderer given an SDL renderer (a window's) uploads each image once;
    // one on its own surface blits images from their pixels and uploads
    // none. Both forget an image that is gone.
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(plain, nullptr);
    auto windowLike = std::make_unique<SdlRenderer>(plain);
    windowLike->setView(&view);
    struct Case {
        const char* what;
        SdlRenderer* renderer;
        std::size_t uploadsPerImage;
    } cases[] = {{"given an SDL renderer", windowLike.get(), 1}, {"own surface", r.get(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = g.makeSolid(8, 8, {255, 0, 0, 255});
        for (int frame = 0; frame < 3; ++frame) {
            c.renderer->beginFrame();
            c.renderer->drawTexture(*data, at(10, 10), colors::White, 255);
            c.renderer->drawTexture(*data, at(30, 30), colors::White, 255);
            c.renderer->endFrame();
        }
        EXPECT_EQ(c.renderer->uploadCount(), c.uploadsPerImage);
        EXPECT_TRUE(near(px(14, 64 - 14), {255, 0, 0, 255}));
        EXPECT_TRUE(near(px(34, 64 - 34), {255, 0, 0, 255}));
        EXPECT_TRUE(near(px(24, 64 - 24), {0, 0, 0, 255}));

        // New pixels (perhaps at the old address) are taken anew, and the
        // old ones dropped.
        data.reset();
        auto blue = g.makeSolid(8, 8, {0, 0, 255, 255});
        c.renderer->beginFrame();
        c.renderer->drawTexture(*blue, at(10, 10), Color3{255, 255, 255}, 255);
        c.renderer->endFrame();
        EXPECT_EQ(c.renderer->uploadCount(), 2 * c.uploadsPerImage);
        EXPECT_EQ(c.renderer->cachedTextureCount(), 1u);
        EXPECT_TRUE(near(px(14, 64 - 14), {0, 0, 255, 255}));
    }
    windowLike.reset();
    SDL_DestroyRenderer(plain);

    // Colour and opacity modulate the texture.
    auto white = g.makeSolid(8, 8, {255, 255, 255, 255});
    r->beginFrame();
    r->drawTexture(*white, at(10, 10), Color3{255, 0, 0}, 255);
    r->drawTexture(*white, at(30, 30), colors::White, 128);
    r->endFrame();
    EXPECT_TRUE(near(px(14, 64 - 14), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(34, 64 - 34), {128, 128, 128, 255}, 3));
}

// A 20 x 4 bar, red on its left half and blue on its right, turned
// clockwise about its centre at (32, 32): the red end must follow the turn.
TEST_F(SurfaceRenderer, RotatedTexturesKeepTheirOrientation) {
    SDL_Surface* s = makeRgbaSurface(20, 4);
    SDL_Rect left{0, 0, 10, 4}, right{10, 0, 10, 4};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SdlTextureData bar(s);
    for (float deg : {0.f, 30.f, 90.f, 135.f, 180.f, 270.f, -90.f}) {
        float rad = deg * 3.14159265f / 180.f, c = std::cos(rad), sn = std::sin(rad);
        // Clockwise with y up: (x, y) -> (x c + y s, -x s + y c).
        Affine rot{c, -sn, sn, c, 0, 0};
        Affine toWorld = at(32, 32) * rot * at(-10, -2);
        r->beginFrame();
        r->drawTexture(bar, toWorld, colors::White, 255);
        r->endFrame();
        Vec2 redEnd = toWorld.apply({3, 2}), blueEnd = toWorld.apply({17, 2});
        EXPECT_TRUE(near(px(int(redEnd.x), int(64 - redEnd.y)), {255, 0, 0, 255}, 60)) << deg;
        EXPECT_TRUE(near(px(int(blueEnd.x), int(64 - blueEnd.y)), {0, 0, 255, 255}, 60)) << deg;
    }
}

TEST_F(SurfaceRenderer, NestedClipsIntersectAndPopRestores) {
    const Affine all = at(0, 0);
    r->beginFrame();
    r->pushClip(Rect(0, 0, 32, 32));
    r->pushClip(Rect(16, 16, 32, 32));
    r->fillRect(all, Size(64, 64), {0, 255, 0, 255}, 255);
    r->popClip();
    r->fillRect(all, Size(64, 64), {255, 0, 0, 128}, 255);  // half red over the first clip
    r->popClip();
    r->pushClip(Rect(40, 40, 0, 10));  // empty: draws nothing
    r->fillRect(all, Size(64, 64), {255, 255, 255, 255}, 255);
    r->popClip();
    r->endFrame();
    EXPECT_TRUE(near(px(20, 64 - 20), {128, 127, 0, 255}, 3));  // green then half red
    EXPECT_TRUE(near(px(8, 64 - 8), {128, 0, 0, 255}, 3));      // only the red
    EXPECT_TRUE(near(px(40, 64 - 40), {0, 0, 0, 255}));         // outside both
    EXPECT_TRUE(near(px(40, 64 - 45), {0, 0, 0, 255}));         // the empty clip
}

}  // namespace

namespace {

// Restores an environment variable at the end of a scope.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (had_) old_ = v;
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// With the real font: a short note's box fits its text on any screen (a
// wrapped raster is as wide as its wrap, which put a band across the whole
// screen), and a long one wraps inside the frame.
TEST(ScreenNotesText, TheBoxFitsTheTextAndALongNoteWrapsInsideTheFrame) {
    SdlGraphics g;
    for (Size frame : {Size(389, 691), Size(1366, 768), Size(2560, 1440)}) {
        View view("notes", frame, Size(1080, 1920));
        view.setDesignResolutionSize(1080, 1920, FitPolicy::FixedHeight);
        ScreenNotes notes;
        notes.post("Simulated video: watched", 1.0);
        notes.post(std::string(40, 'w') + " " + std::string(40, 'w') + " " + std::string(40, 'w'),
                   1.0);
        DrawList r;
        r.beginFrame();
        notes.draw(r, g, view, testFont(), 1.5);
        std::vector<float> boxWidths;  // in pixels, the newest first
        for (const DrawCall& c : r.calls())
            if (c.kind == DrawCall::Kind::Fill) boxWidths.push_back(c.size.width);
        ASSERT_EQ(boxWidths.size(), 2u) << frame.width;
        EXPECT_LT(boxWidths[1], std::min(frame.width * 0.9f, 500.f)) << frame.width;
        EXPECT_LE(boxWidths[0], frame.width) << frame.width;
        EXPECT_GT(boxWidths[0], boxWidths[1]) << frame.width;
    }
}

TEST(UserDataDir, FollowsXdgDataHomeOrFallsBackToHome) {
    Scratch scratch;
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("HOME", scratch.path("home").c_str(), 1);

    setenv("XDG_DATA_HOME", scratch.path("xdg").c_str(), 1);
    EXPECT_EQ(userDataDir("brainvale"), scratch.path("xdg/brainvale"));

    // Unset, empty or relative: the XDG default under HOME.
    for (const char* v : {"", "relative/dir"}) {
        setenv("XDG_DATA_HOME", v, 1);
        EXPECT_EQ(userDataDir("brainvale"), scratch.path("home/.local/share/brainvale")) << v;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userDataDir("brainvale"), scratch.path("home/.local/share/brainvale"));
}

}  // namespace
