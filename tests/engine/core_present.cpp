// Drawing only what changed: the director presents a frame only when its
// draw calls, the view or the renderer's target differ from the last one
// presented, and names the world rectangles that changed.
#include <functional>

#include "FakePlatform.h"

using namespace eng;

namespace {

class Present : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        platform.gfx.fonts.insert("f.ttf");
        scene = runScene();
        back = sprite("back.png", 1080, 1920);
        back->setPosition(540, 960);
        scene->addChild(back);
        a = sprite("a.png", 100, 100);
        a->setPosition(200, 300);
        scene->addChild(a, 1);
        b = sprite("b.png", 50, 50);
        b->setPosition(800, 1500);
        scene->addChild(b, 2);
        label = Label::createWithTTF("12", "f.ttf", 20);
        label->setPosition(540, 100);
        scene->addChild(label, 3);
    }
    // Frames as a backend runs them: tick, then present through r.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) dir->mainLoop(0.025f, &r);
    }
    // The union of the damage of the last frame drawn.
    Rect damaged() const {
        Rect u;
        for (const Rect& d : r.damage) u = u.unionWith(d);
        return u;
    }

    fake::Renderer r;
    Scene* scene = nullptr;
    Sprite* back = nullptr;
    Sprite* a = nullptr;
    Sprite* b = nullptr;
    Label* label = nullptr;
};

bool holds(const Rect& outer, const Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}

TEST_F(Present, AStillSceneIsDrawnOnceWhileItsTicksRunOn) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    run(200);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(dir->getPresentCount(), 1u);
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(dir->getFrameCount(), 200u);
}

TEST_F(Present, AStillSceneIsWalkedOnlyAfterAChange) {
    const bool verifying = dir->verifiesSkippedWalks();
    dir->setVerifiesSkippedWalks(false);
    scene->schedule([](float) {}, 0.1f, "tick");
    run(200);
    EXPECT_EQ(dir->getWalkCount(), 1u);
    label->setString("13");
    run(40);
    EXPECT_EQ(dir->getWalkCount(), 2u);
    EXPECT_EQ(r.drawn, 2);
    dir->setVerifiesSkippedWalks(verifying);
}

// Draws a colour the drawing revision never hears of.
class Unannounced : public Node {
public:
    Color4 fill{10, 20, 30, 255};
    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override {
        r.fillRect(toWorld, Size(50, 50), fill, opacity);
    }

protected:
    friend class eng::Maker;
};

TEST_F(Present, AVerifiedPresentAbortsOnAChangeThatBumpedNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* sneaky = make<Unannounced>();
    scene->addChild(sneaky);
    dir->setVerifiesSkippedWalks(true);
    run(2);
    sneaky->fill = Color4{200, 0, 0, 255};
    EXPECT_DEATH(run(1), "a setter does not bump it");
}

TEST_F(Present, EveryVisibleChangeIsPresentedOnceWithWhereItChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
        Rect mustCover;  // world units; empty when the whole frame is redrawn
    } cases[] = {
        {"moved", [&] { a->setPosition(230, 300); }, Rect(150, 250, 130, 100)},
        // Each case starts where the one before left: a is now at 230, 300.
        {"scaled", [&] { a->setScale(1.5f); }, Rect(155, 225, 150, 150)},
        {"turned", [&] { a->setRotation(30.f); }, Rect(155, 225, 150, 150)},
        {"faded", [&] { a->setOpacity(128); }, Rect(155, 225, 150, 150)},
        {"tinted",
         [&] {
             a->setColor(Color3{255, 0, 0});
         },
         Rect(155, 225, 150, 150)},
        {"brought forward", [&] { a->setLocalZOrder(5); }, Rect(155, 225, 150, 150)},
        {"added",
         [&] {
             Sprite* c = sprite("c.png", 40, 40);
             c->setPosition(600, 600);
             scene->addChild(c, 1);
         },
         Rect(580, 580, 40, 40)},
        {"removed", [&] { b->removeFromParent(); }, Rect(775, 1475, 50, 50)},
        {"new image",
         [&] {
             platform.gfx.images["other.png"] = Size(100, 100);
             a->setTexture("other.png");
         },
         Rect(155, 225, 150, 150)},
        {"hidden", [&] { a->setVisible(false); }, Rect(155, 225, 150, 150)},
        {"text", [&] { label->setString("34"); }, Rect(530, 90, 20, 20)},
        {"redraw asked", [&] { dir->setNeedsRedraw(); }, Rect()},
        {"resized", [&] { dir->getView()->setFrameSize(Size(540, 960)); }, Rect()},
    };
    run(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = r.drawn;
        c.change();
        run(1);
        EXPECT_EQ(r.drawn, before + 1);
        if (c.mustCover.isEmpty()) {
            EXPECT_EQ(r.since, 0u) << "drawn whole";
            EXPECT_TRUE(r.damage.empty());
        } else {
            EXPECT_NE(r.since, 0u) << "drawn in part";
            EXPECT_TRUE(holds(damaged(), c.mustCover));
            // Not the whole screen for a change this small.
            EXPECT_LT(damaged().size.width * damaged().size.height, 1080.f * 1920.f / 4);
        }
        run(3);
        EXPECT_EQ(r.drawn, before + 1) << "and then nothing more";
    }
}

TEST_F(Present, ChangesThatShowNothingPresentNothing) {
    Node* box = Node::create();
    box->setContentSize(Size(100, 100));
    box->setPosition(0, 0);
    box->setClipsChildren(true);
    scene->addChild(box);
    Sprite* clippedAway = sprite("c.png", 20, 20);
    clippedAway->setPosition(500, 500);  // outside the box that clips it
    box->addChild(clippedAway);
    Sprite* ghost = sprite("g.png", 20, 20);
    ghost->setOpacity(0);
    scene->addChild(ghost);
    Sprite* hidden = sprite("h.png", 20, 20);
    hidden->setVisible(false);
    scene->addChild(hidden);
    run(2);
    const int before = r.drawn;
    for (int i = 1; i <= 5; ++i) {
        clippedAway->setPosition(500.f + float(i), 500);
        ghost->setPosition(float(10 * i), 10);
        hidden->setRotation(float(i));
        a->setPosition(200, 300);  // where it already is
        label->setString("12");    // what it already says
        run(1);
    }
    EXPECT_EQ(r.drawn, before);
}

TEST_F(Present, AnActionShowsEachFrameItMovesAndNotAfter) {
    run(2);
    const int before = r.drawn;
    a->runAction(MoveTo::create(0.2f, Vec2(400, 300)));
    run(20);
    // Eight frames of 0.025 s move it; the ninth and later find it still.
    EXPECT_EQ(r.drawn, before + 8);
    EXPECT_EQ(a->getPosition(), Vec2(400, 300));
}

TEST_F(Present, AChangeInsideAClipDamagesOnlyTheClip) {
    ScrollView* sv = ScrollView::create(Size(200, 200));
    sv->setPosition(100, 1000);
    Sprite* big = sprite("big.png", 1000, 1000);
    big->setPosition(0, 0);
    sv->getContainer()->addChild(big);
    scene->addChild(sv, 4);
    run(2);
    big->setPosition(10, 0);
    run(1);
    EXPECT_TRUE(holds(Rect(100, 1000, 200, 200), damaged()));
    EXPECT_FALSE(damaged().isEmpty());
}

TEST_F(Present, PresentShowsInputAtOnceWithoutTicking) {
    run(2);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.f, "tick");
    a->setPosition(600, 600);
    EXPECT_TRUE(dir->present(r));
    EXPECT_FALSE(dir->present(r)) << "nothing new";
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(dir->getFrameCount(), 2u);
}

TEST_F(Present, ATargetDrawnOutsidePresentIsRedrawnWhole) {
    run(2);
    const int before = r.drawn;
    // A picture taken through the same renderer: its target no longer
    // shows the director's frame.
    r.beginFrame();
    dir->drawFrame(r);
    r.endFrame();
    EXPECT_EQ(r.shownFrame(), 0u);
    run(1);
    EXPECT_EQ(r.drawn, before + 2);
    EXPECT_EQ(r.since, 0u);
    // A second renderer starts whole, and the first must then draw whole again.
    fake::Renderer other;
    dir->mainLoop(0.025f, &other);
    EXPECT_EQ(other.drawn, 1);
    EXPECT_EQ(other.since, 0u);
    run(1);
    EXPECT_EQ(r.since, 0u);
}

TEST_F(Present, ARendererThatKeepsNoFrameIsDrawnEveryFrame) {
    struct Plain : Renderer {
        int frames = 0;
        void beginFrame() override { ++frames; }
        void drawTexture(TextureData&, const Affine&, Color3, uint8_t) override {}
        void fillRect(const Affine&, Size, Color4, uint8_t) override {}
        void pushClip(const Rect&) override {}
        void popClip() override {}
        void endFrame() override {}
    } plain;
    for (int i = 0; i < 5; ++i) dir->mainLoop(0.025f, &plain);
    EXPECT_EQ(plain.frames, 5);
}

TEST_F(Present, StoppedDrawsNothingButPresentStillRepaints) {
    run(2);
    const int before = r.drawn;
    dir->stopAnimation();
    a->setPosition(700, 700);
    run(5);
    EXPECT_EQ(r.drawn, before);
    // An expose while stopped: the frame as it stands, the clock still.
    dir->setNeedsRedraw();
    EXPECT_TRUE(dir->present(r));
    EXPECT_EQ(r.drawn, before + 1);
    EXPECT_EQ(r.since, 0u);
    dir->startAnimation();
}

}  // namespace
