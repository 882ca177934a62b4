// The director: screen fits, scene replacement and its safe point, posted
// tasks, the clock and reset.
#include <thread>

#include "FakePlatform.h"

using namespace eng;

namespace {

TEST(ViewFit, VisibleSizeScaleAndScreenMapping) {
    struct Case {
        Size frame;
        FitPolicy fit;
        Size visible;
    } cases[] = {
        {{1080, 1920}, FitPolicy::FixedWidth, {1080, 1920}},
        {{720, 1280}, FitPolicy::FixedWidth, {1080, 1920}},
        {{1080, 2340}, FitPolicy::FixedWidth, {1080, 2340}},
        {{1080, 2400}, FitPolicy::FixedWidth, {1080, 2400}},
        {{1536, 2048}, FitPolicy::FixedHeight, {1440, 1920}},
        {{1200, 1920}, FitPolicy::FixedHeight, {1200, 1920}},
        {{540, 960}, FitPolicy::FixedWidth, {1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        View v("t", c.frame, Size(1080, 1920));
        v.setDesignResolutionSize(1080, 1920, c.fit);
        EXPECT_NEAR(v.getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(v.getVisibleSize().height, c.visible.height, 1e-2);
        const float scale = c.frame.width / c.visible.width;
        EXPECT_NEAR(v.getScale(), scale, 1e-5);
        // Screen top-left is the visible area's top-left; y flips.
        Vec2 bottomLeft = v.screenToWorld(Vec2(0, c.frame.height));
        Vec2 topRight = v.screenToWorld(Vec2(c.frame.width, 0));
        EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
        EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
        EXPECT_NEAR(topRight.x, c.visible.width, 1e-2);
        EXPECT_NEAR(topRight.y, c.visible.height, 1e-2);
        Vec2 back = v.worldToScreen(v.screenToWorld(Vec2(123, 456)));
        EXPECT_NEAR(back.x, 123, 1e-2);
        EXPECT_NEAR(back.y, 456, 1e-2);
    }
}

class Scenes : public fake::CoreTest {
protected:
    // A scene whose layer ticks every frame, takes touches and keys, and
    // runs an action; every handler notes its scene's name when it runs.
    Scene* makeScene(const std::string& name) {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        s->addChild(l);
        for (int i = 0; i < 5; ++i) l->addChild(sprite("bg.png", 10, 10));
        l->schedule([this, name](float) { ran.push_back(name + " tick"); }, 0.f, "tick");
        l->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.025f),
                              CallFunc::create([this, name] { ran.push_back(name + " act"); })})));
        TouchHandlers h;
        h.began = [this, name](Touch&) { return ran.push_back(name + " began"), true; };
        h.ended = [this, name](Touch&) { ran.push_back(name + " ended"); };
        h.cancelled = [this, name](Touch&) { ran.push_back(name + " cancelled"); };
        events().addTouchListener(l, h);
        events().addKeyListener(l, [this, name](KeyCode) { ran.push_back(name + " key"); });
        return s;
    }
    bool ranFor(const std::string& name) const {
        for (const auto& r : ran)
            if (r.rfind(name + " ", 0) == 0) return true;
        return false;
    }
    std::vector<std::string> ran;
};

TEST_F(Scenes, ReplacementReleasesTheOldSceneAtTheStartOfTheNextFrame) {
    const std::size_t empty = Node::liveCount();
    Scene* first = makeScene("old");
    dir->runWithScene(first);
    frames(2);
    const std::size_t withOld = Node::liveCount();
    EXPECT_EQ(withOld, empty + 7);

    // Asked for from inside the old scene's own touch handler.
    TouchHandlers h;
    h.began = [&](Touch&) {
        dir->replaceScene(makeScene("new"));
        ran.push_back("asked");
        return false;
    };
    Node* top = Node::create();
    first->addChild(top, 5);
    events().addTouchListener(top, h);
    events().touchBegan(1, Vec2(10, 10));  // the old layer claims it after "asked"
    EXPECT_EQ(dir->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());

    ran.clear();
    frames(1);
    EXPECT_NE(dir->getRunningScene(), first);
    // The touch in progress was cancelled before the old scene went away.
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), "old cancelled");
    EXPECT_EQ(Node::liveCount(), empty + 7);  // the new scene only

    ran.clear();
    frames(3);
    events().touchBegan(2, Vec2(10, 10));
    events().touchEnded(2, Vec2(10, 10));
    events().keyReleased(KeyCode::Back);
    EXPECT_FALSE(ranFor("old"));
    EXPECT_TRUE(ranFor("new"));
    EXPECT_EQ(dir->getScheduler()->scheduleCount(), 1u);
    EXPECT_EQ(dir->getScheduler()->actionCount(), 1u);
}

TEST_F(Scenes, OnlyTheLastOfSeveralPendingScenesIsShown) {
    dir->runWithScene(makeScene("a"));
    frames(1);
    dir->replaceScene(makeScene("b"));
    dir->replaceScene(makeScene("c"));
    ran.clear();
    frames(2);
    EXPECT_FALSE(ranFor("a"));
    EXPECT_FALSE(ranFor("b"));
    EXPECT_TRUE(ranFor("c"));
    EXPECT_EQ(Node::liveCount(), nodesBefore + 7);
}

// A scene that builds later keeps the previous frame on screen: the
// director draws the replaced scene, stopped, until the new one shows its
// content, and only then lets it go.
TEST_F(Scenes, AWaitingSceneKeepsTheReplacedOneOnScreenUntilItsContentShows) {
    Scene* a = makeScene("a");
    dir->runWithScene(a);
    frames(1);
    const std::size_t withA = Node::liveCount();

    Scene* b = Scene::create();
    b->setWaitsForContent(true);
    dir->replaceScene(b);
    ran.clear();
    frames(3);
    EXPECT_EQ(dir->getRunningScene(), b);
    EXPECT_EQ(dir->getShownScene(), a);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(ranFor("a"));  // stopped: no tick, no action
    EXPECT_EQ(Node::liveCount(), withA + 1);

    // Replaced again before showing anything: a stays on screen, the
    // empty b goes.
    Scene* c = Scene::create();
    c->setWaitsForContent(true);
    dir->replaceScene(c);
    frames(1);
    EXPECT_EQ(dir->getShownScene(), a);
    EXPECT_EQ(Node::liveCount(), withA + 1);

    c->showContent();
    EXPECT_EQ(dir->getShownScene(), c);
    EXPECT_EQ(Node::liveCount(), nodesBefore + 1);  // a released at once
}

TEST_F(Scenes, ThePlaceholderShowsUntilTheFirstSceneHasContent) {
    Scene* placeholder = Scene::create();
    placeholder->addChild(sprite("bg.png", 10, 10));
    dir->setPlaceholder(placeholder);
    Scene* first = Scene::create();
    first->setWaitsForContent(true);
    dir->runWithScene(first);
    frames(2);
    EXPECT_EQ(dir->getShownScene(), placeholder);
    first->showContent();
    EXPECT_EQ(dir->getShownScene(), first);
    EXPECT_EQ(Node::liveCount(), nodesBefore + 1);

    // A scene that does not wait replaces at once, as before.
    dir->replaceScene(makeScene("d"));
    frames(1);
    EXPECT_EQ(dir->getShownScene(), dir->getRunningScene());
    EXPECT_EQ(Node::liveCount(), nodesBefore + 7);
}

TEST_F(Scenes, PostedTasksRunOnTheMainLoopInOrder) {
    std::vector<int> got;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) dir->postToMainThread([&got, i] { got.push_back(i); });
    });
    t.join();
    EXPECT_TRUE(got.empty());
    frames(1);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

TEST_F(Scenes, ClockComesFromThePlatformOrTheSystem) {
    platform.clock = 1234.5;
    EXPECT_EQ(dir->now(), 1234.5);
    dir->setPlatform(nullptr);
    EXPECT_GT(dir->now(), 1.7e9);  // seconds since 1970, now
}

TEST_F(Scenes, ResetReleasesEverything) {
    dir->runWithScene(makeScene("x"));
    dir->replaceScene(makeScene("y"));
    Sprite::create("bg.png");
    dir->reset();
    EXPECT_EQ(dir->getRunningScene(), nullptr);
    EXPECT_EQ(Node::liveCount(), nodesBefore);
    EXPECT_EQ(events().listenerCount(), 0u);
    EXPECT_EQ(dir->getScheduler()->scheduleCount(), 0u);
    EXPECT_EQ(dir->getTextureCache()->size(), 0u);
}

}  // namespace
