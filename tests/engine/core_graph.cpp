// The scene graph: transforms, bounding boxes, node-space conversion,
// ordering, opacity, visibility, drawing order and removal with cleanup.
#include <cmath>

#include "FakePlatform.h"

using namespace eng;

namespace {

// These tests build small trees on the fake platform and hold what the engine reports to numbers
// worked out by hand. Geometry goes through expectRect and expectPoint, which allow 1e-3 for
// rounding in the rotation math. Tests that need ticks, input or drawing start from runScene() and
// then run frames; the others query detached nodes directly. The lifetime tests compare
// Node::liveCount() with nodesBefore, so nodes that were alive earlier do not disturb them. A
// created node belongs to the autorelease pool until a parent or a RefPtr holds it, which is why
// raw pointers are enough inside most trees.
class Graph : public fake::CoreTest {};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
}

TEST_F(Graph, BoundingBoxesOfScaledAndRotatedSprites) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        // The origin is the position minus anchor times scaled size when unrotated: at scale 2 the
        // size is 200 x 100, so the corner is (200 - 100, 300 - 50) = (100, 250).
        Rect want;
    } cases[] = {
        {{0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {{0.5f, 0.5f}, 2, 2, 0, {100, 250, 200, 100}},
        {{0.5f, 0.5f}, 2, 1, 0, {100, 275, 200, 50}},
        {{0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {{0.5f, 0.5f}, 2, 2, -90, {150, 200, 100, 200}},
        {{0.5f, 0.5f}, 1, 1, 180, {150, 275, 100, 50}},
        // 45 degrees: each side is |w cos| + |h sin|.
        {{0.5f, 0.5f},
         1,
         1,
         45,
         {200 - 75 / std::sqrt(2.f), 300 - 75 / std::sqrt(2.f), 150 / std::sqrt(2.f),
          150 / std::sqrt(2.f)}},
        // Lower-left anchor, 90 clockwise: the image swings down from the position.
        {{0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {{1, 1}, 1, 1, 0, {100, 250, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " scale "
                                        << c.scaleX << "x" << c.scaleY << " rot " << c.rotation);
        // A new sprite for each case, so no transform carries over from the one before.
        Sprite* s = sprite("a.png", 100, 50);
        s->setPosition(200, 300);
        s->setAnchorPoint(c.anchor);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        expectRect(s->getBoundingBox(), c.want);
    }
}

TEST_F(Graph, RotationIsClockwiseWithYUp) {
    Sprite* s = sprite("bar.png", 200, 20);
    s->setPosition(300, 1100);
    // With the default centre anchor, local (0, 10) lies 100 units left of the position; a quarter
    // turn clockwise carries that to 100 units above it, hence y = 1200.
    s->setRotation(90);
    // The image's left end points up, its right end down.
    expectPoint(s->convertToWorldSpace(Vec2(0, 10)), Vec2(300, 1200));
    expectPoint(s->convertToWorldSpace(Vec2(200, 10)), Vec2(300, 1000));
}

TEST_F(Graph, NodeSpaceConversionUnderAnOffsetLayer) {
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    layer->setPosition(180, -210);  // a screen offset: the layer's corner sits there
    scene->addChild(layer);
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2);
    layer->addChild(holder);
    Sprite* s = sprite("a.png", 100, 50);
    s->setPosition(200, 100);  // in the holder's space
    holder->addChild(s);

    // The sprite's centre is at holder (200, 100) = layer (500, 250) = world (680, 40).
    expectPoint(s->convertToWorldSpace(Vec2(50, 25)), Vec2(680, 40));
    expectPoint(s->convertToNodeSpace(Vec2(680, 40)), Vec2(50, 25));
    expectPoint(layer->convertToNodeSpace(Vec2(180, -210)), Vec2(0, 0));
    // One world unit is half a unit in the doubled holder.
    expectPoint(s->convertToNodeSpace(Vec2(682, 40)), Vec2(51, 25));
    // The conversion must hold outside the sprite too: world (0, 0) is (-140, 80) in the holder
    // and (-290, 5) in the sprite, and it has to come back unclamped.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(1080, 1920)})
        expectPoint(s->convertToWorldSpace(s->convertToNodeSpace(p)), p);

    // Moving an ancestor moves the conversion with it.
    layer->setPosition(0, 0);
    // The layer's offset of (180, -210) drops out of the earlier (680, 40), leaving (500, 250). A
    // transform cached in the sprite would have to notice a move two levels up.
    expectPoint(s->convertToWorldSpace(Vec2(50, 25)), Vec2(500, 250));
}

// Copies the list as plain pointers so it can be compared with a braced list. No frame runs before
// the comparisons, so getChildren() must already be in drawing order.
std::vector<Node*> childrenOf(const Node* p) {
    return std::vector<Node*>(p->getChildren().begin(), p->getChildren().end());
}

TEST_F(Graph, ChildrenDrawByZThenArrivalAndReorderGoesLast) {
    Node* p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    p->addChild(a, 1);
    p->addChild(b, 0);
    p->addChild(c, 1);
    p->addChild(d, -1);
    EXPECT_EQ(childrenOf(p), (std::vector<Node*>{d, b, a, c}));
    // The new z of a equals that of b, and a counts as the later arrival, so it lands after b,
    // where it already stood.
    p->reorderChild(a, 0);
    EXPECT_EQ(childrenOf(p), (std::vector<Node*>{d, b, a, c}));
    p->reorderChild(b, 1);  // after c, its new equal
    EXPECT_EQ(childrenOf(p), (std::vector<Node*>{d, a, c, b}));
    // The third argument is the tag, the only handle this test keeps on the new node.
    p->addChild(Node::create(), 5, 42);
    EXPECT_EQ(p->getChildByTag(42)->getLocalZOrder(), 5);
    p->removeChild(c);
    EXPECT_EQ(childrenOf(p), (std::vector<Node*>{d, a, b, p->getChildByTag(42)}));
}

TEST_F(Graph, OpacityCascadesAndVisibilityCoversTheSubtree) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Sprite* leaf = sprite("a.png", 10, 10);
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    leaf->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setVisible(false);
    // Hiding an ancestor leaves the leaf's own flag alone; only isVisibleInTree() takes the
    // ancestors into account.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

TEST_F(Graph, DrawingVisitsNegativeZFirstSkipsHiddenAndClipsScrollViews) {
    Scene* scene = runScene();
    Sprite* back = sprite("back.png", 10, 10);
    Sprite* parent = sprite("parent.png", 10, 10);
    Sprite* under = sprite("under.png", 10, 10);
    Sprite* over = sprite("over.png", 10, 10);
    Sprite* hidden = sprite("hidden.png", 10, 10);
    Sprite* level = sprite("level.png", 10, 10);  // z 0: over its parent
    level->setOpacity(128);
    hidden->addChild(sprite("inside-hidden.png", 10, 10));
    hidden->setVisible(false);
    scene->addChild(parent, 1);
    scene->addChild(back, 0);
    parent->addChild(over, 2);
    parent->addChild(under, -1);
    parent->addChild(hidden, 0);
    parent->addChild(level, 0);
    parent->setOpacity(128);
    ScrollView* sv = ScrollView::create(Size(300, 200));
    sv->setPosition(100, 200);
    sv->getContainer()->addChild(sprite("content.png", 10, 10));
    scene->addChild(sv, 3);

    fake::Renderer r;
    dir->mainLoop(0.025f, &r);
    EXPECT_EQ(r.names(),
              (std::vector<std::string>{"back.png", "under.png", "parent.png", "level.png",
                                        "over.png", "clip", "content.png", "unclip"}));
    EXPECT_EQ(r.ops[1].opacity, 128);  // cascaded into the children
    EXPECT_EQ(r.ops[3].opacity, 64);   // half of half: the product of the chain
    expectRect(r.ops[5].clip, Rect(100, 200, 300, 200));
}

TEST_F(Graph, RemovalWithCleanupStopsTheWholeSubtree) {
    Scene* scene = runScene();
    Node* branch = Node::create();
    Node* leaf = Node::create();
    branch->addChild(leaf);
    scene->addChild(branch);
    int ticks = 0, touches = 0;
    leaf->schedule([&](float) { ++ticks; }, 0, "tick");
    // A repeating action never finishes by itself, so the action count can reach zero only through
    // cleanup.
    leaf->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    TouchHandlers h;
    h.began = [&](Touch&) { return ++touches > 0; };
    events().addTouchListener(leaf, h);
    frames(2);
    EXPECT_EQ(ticks, 2);

    // Without cleanup the subtree only pauses, and resumes when re-added.
    RefPtr<Node> held(branch);
    branch->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_EQ(ticks, 2);
    scene->addChild(branch);
    // The scene owns the branch again. Giving up this reference lets the last removal free both
    // nodes.
    held = nullptr;
    frames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(leaf->getNumberOfRunningActions(), 1u);

    branch->removeFromParent();  // with cleanup; branch and leaf are freed here
    // These counts cover the whole director, so they reach zero only if the leaf's entries go when
    // its parent is removed.
    EXPECT_EQ(dir->getScheduler()->scheduleCount(), 0u);
    EXPECT_EQ(dir->getScheduler()->actionCount(), 0u);
    EXPECT_EQ(events().listenerCount(), 0u);
    frames(2);
    tap(Vec2(10, 10));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(touches, 0);
}

TEST_F(Graph, LiveCountsReturnWhenNodesAreReleased) {
    {
        RefPtr<Node> keep(Node::create());
        keep->addChild(Node::create());
        keep->addChild(sprite("a.png", 4, 4));
        // The three are keep, its plain child and the sprite.
        EXPECT_EQ(Node::liveCount(), nodesBefore + 3);
        AutoreleasePool::drain();
        EXPECT_EQ(Node::liveCount(), nodesBefore + 3);  // the parent holds its children
    }
    EXPECT_EQ(Node::liveCount(), nodesBefore);
}

// A node whose init step can be made to fail.
class Picky : public Node {
public:
    // Static because init() runs inside create(), before a caller has an object to configure. The
    // value outlasts a test, so it has to be left true.
    static bool accept;
    static Picky* create() { return make<Picky>(); }

protected:
    friend class eng::Maker;
    bool init() override { return accept; }
};
bool Picky::accept = true;

TEST_F(Graph, MadeObjectsBelongToThePoolUntilHeldAndAFailedInitLeavesNothing) {
    Picky::accept = false;
    EXPECT_EQ(Picky::create(), nullptr);
    // A failed init must free the half-made object and leave no pool entry, not just return null.
    EXPECT_EQ(Node::liveCount(), nodesBefore);
    EXPECT_EQ(AutoreleasePool::pending(), 0u);

    Picky::accept = true;
    Picky* made = Picky::create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getReferenceCount(), 1);  // the pool's
    EXPECT_EQ(AutoreleasePool::pending(), 1u);
    {
        RefPtr<Node> held(made);
        RefPtr<Node> copy = held;
        // One reference each for the pool, held and copy. The drain takes the first, clearing copy
        // the second, and the end of the block the last, which frees the node.
        EXPECT_EQ(made->getReferenceCount(), 3);
        AutoreleasePool::drain();
        EXPECT_EQ(made->getReferenceCount(), 2);
        copy = nullptr;
        EXPECT_EQ(Node::liveCount(), nodesBefore + 1);
    }
    EXPECT_EQ(Node::liveCount(), nodesBefore);
}

TEST_F(Graph, SetTextureKeepsPlacementAndTakesTheNewSize) {
    Sprite* s = sprite("small.png", 10, 20);
    // Registers the image's size with the fake graphics, where setTexture has to find it.
    platform.gfx.images["big.png"] = Size(40, 30);
    s->setPosition(5, 6);
    s->setAnchorPoint(Vec2(0, 1));
    s->setScale(3);
    s->setRotation(30);
    s->setTexture("big.png");
    // The content size is the image's own, before scaling: 40 x 30 and not 120 x 90 at scale 3.
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getPosition(), Vec2(5, 6));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(s->getScale(), 3);
    EXPECT_EQ(s->getRotation(), 30);
    EXPECT_EQ(s->getImagePath(), "big.png");
}

}  // namespace
