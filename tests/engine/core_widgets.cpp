// The level grid's widgets: buttons that report touch phases, and a
// horizontal scroll view that takes a button's touch over once it drags.
#include "FakePlatform.h"

using namespace eng;
using Phase = Button::TouchPhase;

namespace {

class Widgets : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
        platform.gfx.images["cell.png"] = Size(100, 100);
        platform.gfx.images["cell_on.png"] = Size(100, 100);
        // A 500 x 200 view at (100, 300) over 2000 units of content.
        view = ScrollView::create(Size(500, 200));
        view->setPosition(100, 300);
        view->setInnerContainerSize(Size(2000, 200));
        scene->addChild(view);
    }
    Button* button(Node* parent, Vec2 at, const std::string& name) {
        Button* b = Button::create("cell.png", "cell_on.png");
        b->setPosition(at);
        b->addTouchEventListener([this, name](Button*, Phase p) {
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            seen.push_back(name + " " + names[int(p)]);
        });
        parent->addChild(b);
        return b;
    }
    void drag(int id, Vec2 from, Vec2 to, int steps) {
        events().touchBegan(id, from);
        for (int i = 1; i <= steps; ++i) {
            events().touchMoved(id, from + (to - from) * (float(i) / steps));
            frames(1);
        }
        events().touchEnded(id, to);
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

TEST_F(Widgets, ButtonReportsEveryPhaseAndHighlightsWhilePressed) {
    Button* b = button(scene, Vec2(800, 800), "b");
    events().touchBegan(1, Vec2(820, 820));
    EXPECT_TRUE(b->isHighlighted());
    events().touchMoved(1, Vec2(990, 820));  // off the button, still its touch
    EXPECT_FALSE(b->isHighlighted());
    events().touchEnded(1, Vec2(990, 820));
    events().touchBegan(2, Vec2(800, 800));
    events().touchCancelled(2, Vec2(800, 800));
    // Released off the button: it changed its mind.
    EXPECT_EQ(seen, (Seen{"b began", "b moved", "b canceled", "b began", "b canceled"}));
    seen.clear();
    b->setEnabled(false);
    tap(Vec2(800, 800));
    b->setEnabled(true);
    b->setVisible(false);
    tap(Vec2(800, 800));
    EXPECT_TRUE(seen.empty());
}

// A button's edges are on it: a tap exactly on its right or top edge is a
// tap on it, a hair beyond is none.
TEST_F(Widgets, AButtonsEdgesAreOnIt) {
    button(scene, Vec2(800, 800), "b");  // 750 to 850 both ways
    struct Case {
        Vec2 at;
        bool on;
    };
    const Case cases[] = {
        {{850, 800}, true},      {{800, 850}, true},      {{750, 750}, true},
        {{850, 850}, true},      {{850.01f, 800}, false}, {{800, 850.01f}, false},
        {{749.99f, 800}, false},
    };
    for (const Case& c : cases) {
        seen.clear();
        tap(c.at);
        EXPECT_EQ(seen, c.on ? (Seen{"b began", "b ended"}) : Seen{}) << c.at.x << ", " << c.at.y;
    }
}

// The pressed image while the finger is on the button, smaller around its
// centre and darker; the normal one again once the finger leaves or lets go.
TEST_F(Widgets, APressedButtonIsDrawnSmallerAndDarker) {
    Button* b = button(scene, Vec2(800, 800), "b");
    b->setColor(Color3{255, 128, 0});
    auto drawn = [&] {
        fake::Renderer r;
        dir->mainLoop(0.025f, &r);
        for (const auto& op : r.ops)
            if (op.what.rfind("cell", 0) == 0) return op;
        ADD_FAILURE() << "the button was not drawn";
        return fake::Renderer::Op{};
    };
    auto expectLook = [&](const char* image, float scale, Color3 color) {
        fake::Renderer::Op op = drawn();
        EXPECT_EQ(op.what, image);
        EXPECT_FLOAT_EQ(op.toWorld.a, scale);
        EXPECT_FLOAT_EQ(op.toWorld.tx + 50 * scale, 800.f);
        EXPECT_FLOAT_EQ(op.toWorld.ty + 50 * scale, 800.f);
        EXPECT_EQ(op.color, color);
    };
    const Color3 darker{uint8_t(255 * pressed::Tint.r / 255), uint8_t(128 * pressed::Tint.g / 255),
                        0};
    expectLook("cell.png", 1.f, b->getColor());
    events().touchBegan(1, Vec2(820, 820));
    expectLook("cell_on.png", pressed::Scale, darker);
    events().touchMoved(1, Vec2(990, 820));  // off the button
    expectLook("cell.png", 1.f, b->getColor());
    events().touchMoved(1, Vec2(840, 840));
    expectLook("cell_on.png", pressed::Scale, darker);
    events().touchEnded(1, Vec2(840, 840));
    expectLook("cell.png", 1.f, b->getColor());
    events().touchBegan(2, Vec2(800, 800));
    events().touchCancelled(2, Vec2(800, 800));
    expectLook("cell.png", 1.f, b->getColor());
}

TEST_F(Widgets, ATapOnAButtonInTheViewEndsOnTheButton) {
    button(view->getContainer(), Vec2(150, 100), "cell");
    events().touchBegan(1, Vec2(250, 400));
    events().touchMoved(1, Vec2(256, 404));  // a little jitter is still a tap
    events().touchEnded(1, Vec2(256, 404));
    EXPECT_EQ(seen, (Seen{"cell began", "cell moved", "cell ended"}));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(Widgets, DraggingPastTheThresholdCancelsTheButtonAndScrolls) {
    button(view->getContainer(), Vec2(150, 100), "cell");
    events().touchBegan(1, Vec2(250, 400));
    events().touchMoved(1, Vec2(241, 400));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isDragging());
    events().touchMoved(1, Vec2(230, 400));  // 20 units from the start
    EXPECT_TRUE(view->isDragging());
    events().touchMoved(1, Vec2(130, 450));  // horizontal only
    EXPECT_EQ(view->getContentOffset(), Vec2(-111, 0));
    events().touchEnded(1, Vec2(130, 450));
    EXPECT_EQ(seen, (Seen{"cell began", "cell moved", "cell canceled"}));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(Widgets, TouchesOutsideTheViewNeverReachItsContent) {
    // Content scrolled so a button lies right of the view, under the finger.
    Button* hidden = button(view->getContainer(), Vec2(750, 100), "outside");
    Layer* below = Layer::create();
    scene->addChild(below, -1);
    TouchHandlers h;
    h.began = [&](Touch&) { return seen.push_back("below"), true; };
    events().addTouchListener(below, h);
    EXPECT_EQ(hidden->convertToWorldSpace(Vec2(50, 50)), Vec2(850, 400));
    tap(Vec2(850, 400));
    EXPECT_EQ(seen, Seen{"below"});
}

TEST_F(Widgets, FlingCarriesOnAndSlowsDownThenStaysInBounds) {
    view->setBounceEnabled(false);
    drag(1, Vec2(500, 400), Vec2(300, 400), 4);  // 50 units a frame
    float released = view->getContentOffset().x;
    EXPECT_NEAR(released, -200, 1e-3);
    frames(1);
    float first = view->getContentOffset().x - released;
    EXPECT_LT(first, -20);  // moving on by itself
    frames(1);
    float second = view->getContentOffset().x - released - first;
    EXPECT_LT(second, 0);
    EXPECT_GT(second, first);  // slower
    frames(400);
    float rest = view->getContentOffset().x;
    frames(10);
    EXPECT_EQ(view->getContentOffset().x, rest);
    EXPECT_GE(rest, -1500);  // never past the end: content 2000, view 500
    EXPECT_LT(rest, released);
}

TEST_F(Widgets, BouncePullsPastTheEndAndSpringsBack) {
    drag(1, Vec2(200, 400), Vec2(400, 400), 4);  // pulling the start to the right
    EXPECT_GT(view->getContentOffset().x, 0);
    EXPECT_LT(view->getContentOffset().x, 190);  // resisted past the end
    frames(80);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setBounceEnabled(false);
    drag(2, Vec2(200, 400), Vec2(400, 400), 4);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(Widgets, ContentOffsetCanBeSetDirectlyOrAnimated) {
    view->setContentOffset(Vec2(-700, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-700, 0));
    view->setContentOffset(Vec2(-300, 0), true);
    frames(2);
    float mid = view->getContentOffset().x;
    EXPECT_GT(mid, -700);
    EXPECT_LT(mid, -300);
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    EXPECT_EQ(view->getInnerContainerSize(), Size(2000, 200));
    EXPECT_EQ(view->getViewSize(), Size(500, 200));
}

// The mouse wheel over the view scrolls it a fifth of the view a notch,
// the plain wheel as well as a sideways one; notches in a row add up, the
// ends hold, and a wheel anywhere else or over a hidden view does nothing.
TEST_F(Widgets, TheWheelOverTheViewScrollsItBetweenItsEnds) {
    const Vec2 over(350, 400), beside(50, 400);
    struct Step {
        Vec2 at, notches;
        float offset;  // once the scroll has settled
    };
    const Step steps[] = {
        {over, {0, -1}, -100},    {over, {0, -3}, -400},    {over, {1, 0}, -500},
        {beside, {0, -1}, -500},  {over, {-0.5f, 0}, -450}, {over, {0, 20}, 0},
        {over, {0, -100}, -1500},
    };
    for (const Step& s : steps) {
        events().wheelTurned(s.at, s.notches);
        frames(20);
        EXPECT_EQ(view->getContentOffset(), Vec2(s.offset, 0))
            << s.notches.x << " " << s.notches.y << " at " << s.at.x;
    }
    events().wheelTurned(over, {0, 1});
    events().wheelTurned(over, {0, 1});
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1300, 0));
    view->setVisible(false);
    events().wheelTurned(over, {0, 5});
    frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1300, 0));
}

}  // namespace
