// Headless screenshots: what the software renderer draws, pixel by pixel,
// through the fit of the frame size.
#include <SDL_ttf.h>

#include <vector>

#include "backend_support.h"

using namespace eng;
using namespace backend_test;

namespace {

const SDL_Color kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255}, kRed{255, 0, 0, 255},
    kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // Top half green, bottom half yellow: shows whether y is flipped.
        scratch.image("two.png", 100, 60, [](SDL_Surface* s) {
            fillRows(s, 0, 30, 0, 100, kGreen);
            fillRows(s, 30, 60, 0, 100, kYellow);
        });
        // Left half red, right half blue: shows the sense of rotation.
        scratch.image("bar.png", 200, 20, [](SDL_Surface* s) {
            fillRows(s, 0, 20, 0, 100, kRed);
            fillRows(s, 0, 20, 100, 200, kBlue);
        });
        scratch.image("white.png", 200, 20,
                      [](SDL_Surface* s) { fillRows(s, 0, 20, 0, 200, kWhite); });
        scratch.image("item.png", 100, 100,
                      [](SDL_Surface* s) { fillRows(s, 0, 100, 0, 100, kRed); });
    }

    // Runs `build` as the first scene on a host of `frame` pixels and takes
    // one screenshot after the first frame.
    std::unique_ptr<Pixels> shoot(Size frame, FitPolicy policy, std::function<void(Scene*)> build) {
        host = std::make_unique<HeadlessHost>(scratch.options(frame));
        app.policy = policy;
        app.build = [build] {
            Scene* s = Scene::create();
            build(s);
            return s;
        };
        EXPECT_TRUE(host->launch(app));
        host->step(1);
        std::string png = scratch.path("shot.png");
        if (const char* keep = std::getenv("BV_KEEP_SHOT")) png = keep;
        EXPECT_TRUE(host->screenshot(png));
        return std::make_unique<Pixels>(png);
    }

    Scratch scratch;
    TestApp app;
    std::unique_ptr<HeadlessHost> host;
};

// 540 x 960 frame, fixed width: half a pixel per design unit, y flipped.
Color4 at(const Pixels& p, float wx, float wy) {
    return p.at(static_cast<int>(wx * 0.5f), static_cast<int>((1920.f - wy) * 0.5f));
}

TEST_F(Screenshot, DrawsSpritesLayersLabelsAndClippedScrollViews) {
    Label* label = nullptr;
    auto shot = shoot({540, 960}, FitPolicy::FixedWidth, [&](Scene* s) {
        Sprite* two = Sprite::create("two.png");
        two->setPosition(200, 1700);
        two->setScaleX(2.f);  // 200 x 60: x 100..300, y 1670..1730
        s->addChild(two);

        Sprite* bar = Sprite::create("bar.png");
        bar->setPosition(300, 1100);
        bar->setRotation(90.f);
        s->addChild(bar);

        Sprite* diag = Sprite::create("white.png");
        diag->setPosition(800, 1100);
        diag->setRotation(45.f);
        s->addChild(diag);

        ColorLayer* paper = ColorLayer::create({255, 255, 255, 255}, 300, 300);
        paper->setPosition(600, 1400);
        s->addChild(paper);
        ColorLayer* veil = ColorLayer::create({0, 0, 255, 128}, 150, 300);
        veil->setPosition(600, 1400);
        s->addChild(veil);

        label = Label::createWithTTF("HI", scratch.font(), 100);
        label->setPosition(300, 700);
        s->addChild(label);

        ScrollView* sv = ScrollView::create(Size(300, 200));
        sv->setPosition(100, 200);
        sv->setInnerContainerSize(Size(1000, 200));
        sv->getContainer()->addChild(ColorLayer::create({0, 255, 0, 255}, 1000, 200));
        s->addChild(sv);
    });
    ASSERT_TRUE(shot->ok());
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);

    // Scaled sprite: image top at the top, stretched only along x.
    EXPECT_TRUE(near(at(*shot, 200, 1715), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 120, 1715), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 200, 1685), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 80, 1700), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 200, 1750), {0, 0, 0, 255}));

    // 90 degrees clockwise: the left (red) end points up, the right down.
    EXPECT_TRUE(near(at(*shot, 300, 1160), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 300, 1040), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(*shot, 360, 1100), {0, 0, 0, 255}));
    // 45 degrees clockwise: the right end goes down and right.
    EXPECT_TRUE(near(at(*shot, 850, 1050), {255, 255, 255, 255}, 40));
    EXPECT_TRUE(near(at(*shot, 850, 1150), {0, 0, 0, 255}));

    // Half-transparent blue over white; white beside it.
    EXPECT_TRUE(near(at(*shot, 650, 1550), {127, 127, 255, 255}, 6));
    EXPECT_TRUE(near(at(*shot, 850, 1550), {255, 255, 255, 255}));

    // Label: lit pixels inside its box, none just beside it.
    Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 0);
    int lit = 0, litBeside = 0;
    for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 2) {
        for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 2)
            if (at(*shot, x, y).r > 128) ++lit;
        for (float x = box.getMaxX() + 10; x < box.getMaxX() + 60; x += 2)
            if (at(*shot, x, y).r > 0) ++litBeside;
    }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litBeside, 0);

    // Scroll view: content inside the view, clipped beyond its right edge.
    EXPECT_TRUE(near(at(*shot, 250, 300), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 390, 300), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 420, 300), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(*shot, 800, 300), {0, 0, 0, 255}));
}

TEST_F(Screenshot, MissingImageIsAMagentaPlaceholderWithOneLogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Sprite* first = nullptr;
    auto shot = shoot({540, 960}, FitPolicy::FixedWidth, [&](Scene* s) {
        first = Sprite::create("gone/missing.png");
        first->setPosition(540, 960);
        s->addChild(first);
        Sprite* second = Sprite::create("gone/missing.png");  // same path: no second line
        second->setPosition(200, 300);
        s->addChild(second);
    });
    setLogSink({});
    ASSERT_TRUE(shot->ok());
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_TRUE(first->getTexture()->isPlaceholder());
    EXPECT_GT(first->getContentSize().width, 0);
    int naming = 0;
    for (auto& l : lines)
        if (l.find("gone/missing.png") != std::string::npos) ++naming;
    EXPECT_EQ(naming, 1) << "log lines: " << lines.size();
    EXPECT_TRUE(near(at(*shot, 540, 960), {255, 0, 255, 255}));
    EXPECT_TRUE(near(at(*shot, 200, 300), {255, 0, 255, 255}));
}

// A 3:4 frame takes the fixed-height fit: the 1080-wide canvas sits in a
// 1440-wide visible area, shifted right by 180. A tap at the screen centre
// must reach the item drawn at the screen centre.
TEST_F(Screenshot, TouchReachesMenuItemThroughTheFitOnA3To4Frame) {
    int taps = 0;
    auto shot = shoot({1536, 2048}, FitPolicy::FixedHeight, [&](Scene* s) {
        Layer* canvas = Layer::create();
        canvas->setPosition(180, 0);
        s->addChild(canvas);
        Menu* menu = Menu::create();
        MenuItem* item = MenuItem::create(Sprite::create("item.png"), Sprite::create("item.png"),
                                          [&](MenuItem*) { ++taps; });
        item->setPosition(540, 960);
        menu->addChild(item);
        canvas->addChild(menu);
    });
    ASSERT_TRUE(shot->ok());
    View* view = Director::getInstance()->getView();
    EXPECT_NEAR(view->getVisibleSize().width, 1440.f, 0.01f);

    // Drawn at the screen centre (the item spans 100 units = 106.7 px).
    EXPECT_TRUE(near(shot->at(768, 1024), {255, 0, 0, 255}));
    EXPECT_TRUE(near(shot->at(768 - 60, 1024), {0, 0, 0, 255}));
    EXPECT_TRUE(near(shot->at(768 - 340, 1024), {0, 0, 0, 255}));  // unshifted canvas centre

    // Tapped at the unshifted canvas centre: misses.
    host->touchDown(1, {540, 960});
    host->touchUp(1, {540, 960});
    host->step(1);
    EXPECT_EQ(taps, 0);

    // Tapped at the screen centre, converted by the view: hits.
    Vec2 w = view->screenToWorld({768, 1024});
    EXPECT_NEAR(w.x, 720.f, 0.01f);
    EXPECT_NEAR(w.y, 960.f, 0.01f);
    host->touchDown(2, w);
    host->step(1);
    host->touchUp(2, w);
    host->step(1);
    EXPECT_EQ(taps, 1);
}

}  // namespace
