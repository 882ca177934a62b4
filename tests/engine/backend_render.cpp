// The software renderer's short cuts draw the pixels SDL itself draws: an
// image scaled once instead of on every draw (whole, partly off screen, cut
// by a clip), an opaque image copied without blending, a translucent fill
// blended in place, and a frame repainted only where it changed.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "PlainSdl.h"
#include "backend_support.h"
#include "sdl/SdlGraphics.h"
#include "sdl/SdlRenderer.h"

using namespace eng;
using namespace backend_test;

namespace {

// Pixels that differ between two surfaces of the same size (any channel).
long differing(const SDL_Surface* a, const SDL_Surface* b) {
    long n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a->pixels) + std::size_t(y) * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + std::size_t(y) * b->pitch;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(pa + x * 4, pb + x * 4, 4) != 0) ++n;
    }
    return n;
}

// Every channel a function of x and y, alpha from `alpha`.
void paint(SDL_Surface* s, const std::function<Uint8(int, int)>& alpha) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + std::size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            row[x * 4 + 0] = static_cast<Uint8>(x * 255 / s->w);
            row[x * 4 + 1] = static_cast<Uint8>(y * 255 / s->h);
            row[x * 4 + 2] = static_cast<Uint8>((x * 7 + y * 13) & 255);
            row[x * 4 + 3] = alpha(x, y);
        }
    }
}

struct Surface {
    SDL_Surface* s;
    explicit Surface(int w, int h) : s(makeRgbaSurface(w, h)) {}
    ~Surface() { SDL_FreeSurface(s); }
};

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.image("bg.png", 540, 960,
                      [](SDL_Surface* s) { paint(s, [](int, int) { return 255; }); });
        // Transparent corners, a soft edge, an opaque middle.
        scratch.image("soft.png", 120, 90, [](SDL_Surface* s) {
            paint(s, [](int x, int y) {
                const int d = std::min(std::min(x, 119 - x), std::min(y, 89 - y));
                return static_cast<Uint8>(std::min(255, d * 12));
            });
        });
        scratch.image("tile.png", 64, 64,
                      [](SDL_Surface* s) { paint(s, [](int, int) { return 255; }); });
        font = scratch.font();
        host = std::make_unique<HeadlessHost>(scratch.options({1080, 1920}));
        app.build = [this] { return build(); };
        ASSERT_TRUE(host->launch(app));
        host->step(1);
    }

    Sprite* add(Node* parent, const char* image, Vec2 at, int z = 0) {
        Sprite* s = Sprite::create(image);
        s->setPosition(at);
        parent->addChild(s, z);
        return s;
    }

    // A scene with every kind of draw the game makes.
    Scene* build() {
        Scene* scene = Scene::create();
        bg = add(scene, "bg.png", {540, 960});
        bg->setScale(2.05f);  // past the screen's edges
        plain = add(scene, "soft.png", {200, 1700}, 1);
        scaled = add(scene, "soft.png", {800, 1650}, 1);
        scaled->setScale(1.5f);
        turned = add(scene, "soft.png", {300, 400}, 2);
        turned->setRotation(37.f);
        quarter = add(scene, "soft.png", {700, 400}, 2);
        quarter->setRotation(90.f);
        // Turned and tinted, and turned over the screen's edge.
        Sprite* turnedTinted = add(scene, "soft.png", {520, 260}, 2);
        turnedTinted->setRotation(-128.f);
        turnedTinted->setScale(1.7f);
        turnedTinted->setColor(Color3{90, 200, 255});
        turnedTinted->setOpacity(200);
        add(scene, "soft.png", {1065, 120}, 2)->setRotation(21.f);
        // Edges through pixel centres, where the top-left rule decides.
        add(scene, "tile.png", {600, 1400}, 2)->setRotation(45.f);
        add(scene, "tile.png", {760, 1420}, 2)->setRotation(-135.f);
        mirrored = add(scene, "soft.png", {900, 900}, 2);
        mirrored->setScaleX(-1.3f);
        tinted = add(scene, "soft.png", {150, 1000}, 2);
        tinted->setColor(Color3{255, 128, 0});
        tinted->setOpacity(150);
        dim = ColorLayer::create(Color4{0, 0, 40, 170}, 500, 420);
        dim->setPosition(40, 500);
        scene->addChild(dim, 3);
        view = ScrollView::create(Size(410, 300));
        view->setPosition(330, 1150);
        for (int i = 0; i < 8; ++i) {
            Sprite* t = add(view->getContainer(), "tile.png", {float(30 + 95 * i), 150});
            t->setScale(1.3f);  // cut by the view's clip at both ends
            tiles.push_back(t);
        }
        add(view->getContainer(), "soft.png", {20, 60})->setRotation(-15.f);  // cut by the clip
        scene->addChild(view, 4);
        text = Label::createWithTTF("1:23:45", font, 48);
        text->setPosition(540, 1850);
        scene->addChild(text, 5);
        return scene;
    }

    // The frame drawn whole by a renderer of its own, as a screenshot is.
    void drawWhole(SDL_Surface* target) {
        auto whole = SdlRenderer::forSurface(target);
        whole->beginFrame();
        Director::getInstance()->drawFrame(*whole);
        whole->endFrame();
    }

    Scratch scratch;
    TestApp app;
    std::unique_ptr<HeadlessHost> host;
    std::string font;
    Sprite *bg = nullptr, *plain = nullptr, *scaled = nullptr, *turned = nullptr,
           *quarter = nullptr, *mirrored = nullptr, *tinted = nullptr;
    ColorLayer* dim = nullptr;
    ScrollView* view = nullptr;
    std::vector<Sprite*> tiles;
    Label* text = nullptr;
};

TEST_F(Render, AWholeFrameIsThePlainSdlDrawingPixelForPixel) {
    // At the design size, and at sizes whose fit scales every image.
    for (Size frame : {Size(1080, 1920), Size(1536, 2048), Size(720, 1600)}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        View* v = Director::getInstance()->getView();
        v->setFrameSize(frame);
        v->setDesignResolutionSize(1080, 1920,
                                   frame.width * 1920 > frame.height * 1080
                                       ? FitPolicy::FixedHeight
                                       : FitPolicy::FixedWidth);
        const int w = int(frame.width), h = int(frame.height);
        Surface ours(w, h), reference(w, h);
        drawWhole(ours.s);
        DrawList calls;
        calls.beginFrame();
        Director::getInstance()->drawFrame(calls);
        calls.endFrame();
        bench::PlainSdlLoop sdl(reference.s, calls.calls(), bench::viewToPixels(w, h));
        sdl.frame();
        EXPECT_EQ(differing(ours.s, reference.s), 0);
    }
}

TEST_F(Render, APartialRepaintIsTheWholeFramePixelForPixel) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool partial;  // small enough to repaint in part
    } cases[] = {
        {"sprite moved", [&] { plain->setPosition(230, 1690); }, true},
        {"scaled sprite moved", [&] { scaled->setPosition(790.5f, 1640.25f); }, true},
        {"turned further", [&] { turned->setRotation(41.f); }, true},
        {"faded", [&] { tinted->setOpacity(90); }, true},
        {"brought forward", [&] { plain->setLocalZOrder(9); }, true},
        {"clip content scrolled", [&] { view->getContainer()->setPosition(-17, 0); }, true},
        {"text", [&] { text->setString("1:23:44"); }, true},
        {"dim grown", [&] { dim->setContentSize(Size(520, 450)); }, true},
        {"removed", [&] { mirrored->removeFromParent(); }, true},
        {"two far apart",
         [&] {
             plain->setPosition(250, 1700);
             quarter->setPosition(690, 420);
         },
         true},
        {"background moved", [&] { bg->setPositionX(530); }, false},
    };
    Surface kept(1080, 1920), whole(1080, 1920);
    auto r = SdlRenderer::forSurface(kept.s);
    Director* d = Director::getInstance();
    ASSERT_TRUE(d->present(*r));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(d->present(*r));
        EXPECT_EQ(r->lastFramePartial(), c.partial);
        drawWhole(whole.s);
        EXPECT_EQ(differing(kept.s, whole.s), 0);
    }
}

TEST_F(Render, AnImageIsScaledOncePerSizeAndTheCopyGoesWithIt) {
    Surface target(1080, 1920);
    auto r = SdlRenderer::forSurface(target.s);
    Director* d = Director::getInstance();
    // The scene's own: the background, the scaled and the mirrored sprite,
    // the whole tiles and the two cut by the clip.
    auto frame = [&] {
        r->beginFrame();
        d->drawFrame(*r);
        r->endFrame();
    };
    frame();
    // The background, the scaled sprite, and the tile whole and with each
    // end cut off by the clip; the mirrored sprite is SDL's to scale.
    const std::size_t first = r->scaledCopyCount();
    const std::size_t uploads = r->uploadCount();
    EXPECT_EQ(first, 5u);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(r->scaledCopyCount(), first);
    EXPECT_EQ(r->uploadCount(), uploads);
    // A scale that keeps changing keeps a few sizes, not one per frame.
    for (int i = 1; i <= 10; ++i) {
        scaled->setScale(1.5f + 0.1f * float(i));
        frame();
    }
    EXPECT_EQ(r->scaledCopyCount(), first + 3);
    // The background's image goes, and its copy with it.
    bg->removeFromParent();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
    frame();
    EXPECT_EQ(r->scaledCopyCount(), first + 2);
    EXPECT_EQ(r->cachedTextureCount(), 3u);  // soft, tile and the label's text
}

}  // namespace
