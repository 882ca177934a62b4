// Touch and key dispatch: scene-graph priority, swallowing, menus and their
// items, hidden and detached owners, cancellation, and removal mid-dispatch.
#include "FakePlatform.h"

using namespace eng;

namespace {

// The fixture runs a scene with one layer and collects what handlers report in `seen`, whose order
// is what the tests check. Listeners are attached to nodes with recordOn, or by hand when a
// handler must refuse, remove or take over a touch. Touches then come in through tap or the
// separate phase calls, where an id ties the phases of one finger together. Who hears a touch
// first follows from the drawing order at that moment, not from the order of registration. The log
// keeps growing until a test clears it between steps.
class Input : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
        layer = Layer::create();
        scene->addChild(layer);
    }

    // Handlers that claim every touch and note each phase.
    TouchHandlers recording(const std::string& name) {
        TouchHandlers h;
        // The comma expression notes the phase and then returns true, which claims the touch. The
        // name is captured by value because the handler outlives the argument.
        h.began = [this, name](Touch&) { return seen.push_back(name + " began"), true; };
        h.moved = [this, name](Touch&) { seen.push_back(name + " moved"); };
        h.ended = [this, name](Touch&) { seen.push_back(name + " ended"); };
        h.cancelled = [this, name](Touch&) { seen.push_back(name + " cancelled"); };
        return h;
    }
    // With swallow set, a claim keeps the touch from listeners further down; without it they are
    // asked as well. The id is needed only to remove the listener by hand.
    ListenerId recordOn(Node* owner, const std::string& name, bool swallow = true) {
        TouchHandlers h = recording(name);
        h.swallow = swallow;
        return events().addTouchListener(owner, h);
    }

    // A menu with one 100 x 100 item centred at `at` whose callback notes `name`.
    Menu* menuWithItem(Node* parent, const std::string& name, Vec2 at, MenuItem** out = nullptr) {
        Menu* m = Menu::create();
        Sprite* normal = sprite("item.png", 100, 100);
        Sprite* pressed = sprite("item.png", 100, 100);
        // An opacity unlike the normal image's lets a test see that the item shows this sprite as
        // it was given.
        pressed->setOpacity(200);
        MenuItem* item = MenuItem::create(
            normal, pressed, [this, name](MenuItem*) { seen.push_back(name + " tapped"); });
        item->setPosition(at);
        m->addChild(item);
        parent->addChild(m);
        // The menu owns the item; the caller gets a plain pointer, valid while the menu holds it.
        if (out) *out = item;
        return m;
    }

    Scene* scene = nullptr;
    Layer* layer = nullptr;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

TEST_F(Input, MenuAboveItsLayerTakesTouchesOnItemsOnly) {
    recordOn(layer, "layer");  // registered first, but the menu is drawn above it
    menuWithItem(layer, "item", Vec2(500, 500));
    tap(Vec2(520, 480));
    EXPECT_EQ(seen, Seen{"item tapped"});
    seen.clear();
    tap(Vec2(700, 500));  // on no item: goes on to the layer below
    EXPECT_EQ(seen, (Seen{"layer began", "layer ended"}));
}

TEST_F(Input, OverlappingMenusAndLayersFollowDrawingOrder) {
    Layer* low = Layer::create();
    Layer* high = Layer::create();
    // Added first but with the higher z, so the layers' arrival order cannot explain the result.
    layer->addChild(high, 2);
    layer->addChild(low, 1);
    menuWithItem(low, "low", Vec2(500, 500));
    // The low item covers 450 to 550 on both axes and the high one 470 to 570, so (510, 510) is on
    // both and (460, 460) on the low one only.
    menuWithItem(high, "high", Vec2(520, 520));
    // Lies beneath both menus and must stay silent: a touch taken by an item goes no further.
    recordOn(scene, "scene");
    tap(Vec2(510, 510));  // on both items
    EXPECT_EQ(seen, Seen{"high tapped"});
    seen.clear();
    tap(Vec2(460, 460));  // only on the low one
    EXPECT_EQ(seen, Seen{"low tapped"});
    seen.clear();
    // Only the z order changes here and nothing is registered again, so priority has to be worked
    // out from the current tree.
    layer->reorderChild(low, 3);
    tap(Vec2(510, 510));
    EXPECT_EQ(seen, Seen{"low tapped"});
    seen.clear();
    // A dialog layer on top that swallows everything.
    Layer* dialog = Layer::create();
    layer->addChild(dialog, 10);
    recordOn(dialog, "dialog");
    tap(Vec2(510, 510));
    EXPECT_EQ(seen, (Seen{"dialog began", "dialog ended"}));
}

// Two items of one menu that overlap: the one drawn on top (the later of
// equal z, else the higher z) takes the tap. An item's edges are on it.
TEST_F(Input, OverlappingItemsOfOneMenuGoToTheTopOneAndEdgesCount) {
    MenuItem* first = nullptr;
    Menu* m = menuWithItem(layer, "first", Vec2(500, 500), &first);
    MenuItem* second = MenuItem::create(sprite("item.png", 100, 100), sprite("item.png", 100, 100),
                                        [this](MenuItem*) { seen.push_back("second tapped"); });
    second->setPosition(Vec2(520, 520));
    m->addChild(second);
    tap(Vec2(510, 510));
    EXPECT_EQ(seen, Seen{"second tapped"});
    m->reorderChild(first, 1);
    struct Case {
        Vec2 at;
        Seen want;
    };
    const Case cases[] = {
        {{510, 510}, {"first tapped"}}, {{550, 460}, {"first tapped"}},  // its right edge
        {{460, 550}, {"first tapped"}},                                  // its top edge
        {{450, 450}, {"first tapped"}},                                  // its lower left corner
        {{550.01f, 460}, {}},           {{460, 550.01f}, {}},
    };
    for (const Case& c : cases) {
        seen.clear();
        tap(c.at);
        EXPECT_EQ(seen, c.want) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(Input, NonSwallowingListenerLetsTheTouchGoOn) {
    // A node without a size still hears touches: bounds are not checked for a plain listener,
    // whose began handler decides.
    Node* top = Node::create();
    layer->addChild(top);
    recordOn(layer, "below");
    recordOn(top, "watcher", false);
    tap(Vec2(1, 1));
    // Both claimed the touch, so both get its end, again topmost first.
    EXPECT_EQ(seen, (Seen{"watcher began", "below began", "watcher ended", "below ended"}));
}

TEST_F(Input, HiddenMenuTakesNoTouchButAnOpacityZeroItemDoes) {
    MenuItem* item = nullptr;
    Menu* menu = menuWithItem(layer, "item", Vec2(500, 500), &item);
    recordOn(layer, "layer");
    menu->setVisible(false);
    tap(Vec2(500, 500));
    EXPECT_EQ(seen, (Seen{"layer began", "layer ended"}));
    seen.clear();
    menu->setVisible(true);
    // Zero opacity on both item and menu changes only what is drawn; visibility decides whether a
    // touch is taken.
    item->setOpacity(0);
    menu->setOpacity(0);
    tap(Vec2(500, 500));
    EXPECT_EQ(seen, Seen{"item tapped"});
    seen.clear();
    item->setVisible(false);  // a hidden item of a visible menu
    tap(Vec2(500, 500));
    EXPECT_EQ(seen, (Seen{"layer began", "layer ended"}));
    seen.clear();
    item->setVisible(true);
    // A disabled item does not block either: the touch passes through to the layer.
    item->setEnabled(false);
    tap(Vec2(500, 500));
    EXPECT_EQ(seen, (Seen{"layer began", "layer ended"}));
}

TEST_F(Input, PressedLookFollowsTheFingerAndOnlyAnEndInsideCallsBack) {
    MenuItem* item = nullptr;
    menuWithItem(layer, "item", Vec2(500, 500), &item);
    Sprite* normal = item->getNormalImage();
    Sprite* pressed = item->getSelectedImage();
    // The pair is normal, then pressed; exactly one of the two images should be visible at any
    // check.
    auto look = [&] { return std::pair(normal->isVisible(), pressed->isVisible()); };
    EXPECT_EQ(look(), std::pair(true, false));

    events().touchBegan(1, Vec2(500, 500));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(look(), std::pair(false, true));
    EXPECT_EQ(pressed->getOpacity(), 200);
    events().touchMoved(1, Vec2(700, 500));  // out
    EXPECT_EQ(look(), std::pair(true, false));
    events().touchMoved(1, Vec2(549, 549));  // back in, at the corner
    EXPECT_EQ(look(), std::pair(false, true));
    events().touchMoved(1, Vec2(800, 800));
    events().touchEnded(1, Vec2(800, 800));  // ended outside: no call
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(look(), std::pair(true, false));

    // The finger starts on the item, leaves and comes back. Leaving does not give up the claim, so
    // an end at (510, 500) still calls back.
    events().touchBegan(2, Vec2(460, 540));
    events().touchMoved(2, Vec2(900, 900));
    events().touchMoved(2, Vec2(510, 500));
    events().touchEnded(2, Vec2(510, 500));
    EXPECT_EQ(seen, Seen{"item tapped"});
    EXPECT_FALSE(item->isSelected());

    seen.clear();
    events().touchBegan(3, Vec2(500, 500));
    // Cancelled while over the item: the look is restored, but the callback needs a real end.
    events().touchCancelled(3, Vec2(500, 500));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(look(), std::pair(true, false));
}

// Pressed, the image is drawn smaller around the item's centre and darker;
// the item's own box, against which the touch is judged, stays the same.
TEST_F(Input, APressedItemIsDrawnSmallerAndDarkerUntilItsTouchEnds) {
    MenuItem* item = nullptr;
    menuWithItem(layer, "item", Vec2(500, 500), &item);
    auto drawn = [&] {
        fake::Renderer r;
        dir->mainLoop(0.025f, &r);
        EXPECT_EQ(r.names(), std::vector<std::string>{"item.png"});
        return r.ops.empty() ? fake::Renderer::Op{} : r.ops[0];
    };
    auto expectPlain = [&] {
        fake::Renderer::Op op = drawn();
        EXPECT_FLOAT_EQ(op.toWorld.a, 1.f);
        EXPECT_FLOAT_EQ(op.toWorld.tx, 450.f);
        EXPECT_EQ(op.color, colors::White);
        EXPECT_EQ(op.opacity, 255);
    };
    expectPlain();
    const Rect box = item->getBoundingBox();
    for (bool cancel : {false, true}) {
        events().touchBegan(1, Vec2(500, 500));
        fake::Renderer::Op op = drawn();
        EXPECT_FLOAT_EQ(op.toWorld.a, pressed::Scale);
        EXPECT_FLOAT_EQ(op.toWorld.d, pressed::Scale);
        EXPECT_FLOAT_EQ(op.toWorld.tx + 50 * pressed::Scale, 500.f);  // still centred
        EXPECT_FLOAT_EQ(op.toWorld.ty + 50 * pressed::Scale, 500.f);
        EXPECT_EQ(op.color, pressed::Tint);
        EXPECT_EQ(op.opacity, 200);  // the pressed image keeps its own look too
        EXPECT_EQ(item->getBoundingBox(), box);
        events().touchMoved(1, Vec2(549, 451));  // the corner: still inside, still pressed
        EXPECT_TRUE(item->isSelected());
        if (cancel)
            events().touchCancelled(1, Vec2(549, 451));
        else
            events().touchEnded(1, Vec2(549, 451));
        expectPlain();
    }
    EXPECT_EQ(seen, Seen{"item tapped"});
}

TEST_F(Input, OnlyTheClaimerFollowsTheTouchAndGetsItsCancel) {
    Node* top = Node::create();
    layer->addChild(top);
    recordOn(layer, "below");
    TouchHandlers picky;
    // Touch 1 starts at x = 50 and is claimed and swallowed here; touch 2 at x = 500 is refused
    // and falls to the layer. Each finger therefore has its own claimer.
    picky.began = [&](Touch& t) { return t.location.x < 100; };
    picky.moved = [&](Touch&) { seen.push_back("picky moved"); };
    picky.cancelled = [&](Touch&) { seen.push_back("picky cancelled"); };
    events().addTouchListener(top, picky);
    events().touchBegan(1, Vec2(50, 5));
    events().touchBegan(2, Vec2(500, 5));
    events().touchMoved(1, Vec2(60, 5));
    events().touchMoved(2, Vec2(510, 5));
    events().cancelAllTouches();
    EXPECT_EQ(seen, (Seen{"below began", "picky moved", "below moved", "picky cancelled",
                          "below cancelled"}));
    seen.clear();
    // Cancelling forgot the claims, so a late end for a known id finds nobody to tell.
    events().touchEnded(1, Vec2(0, 0));  // nothing left to end
    EXPECT_TRUE(seen.empty());
}

TEST_F(Input, HiddenDetachedOrDeadOwnersGetNothing) {
    Node* hiddenParent = Node::create();
    Node* child = Node::create();
    hiddenParent->addChild(child);
    layer->addChild(hiddenParent);
    // The child's own flag stays visible; being under a hidden parent is enough to silence it.
    hiddenParent->setVisible(false);
    recordOn(child, "hidden");
    RefPtr<Node> loose(Node::create());
    recordOn(loose, "loose");
    events().touchBegan(1, Vec2(1, 1));
    events().keyReleased(KeyCode::Back);
    EXPECT_TRUE(seen.empty());
    // Both listeners stay registered although neither is called: silence does not mean removal.
    EXPECT_EQ(events().listenerCount(), 2u);
    loose = nullptr;
    AutoreleasePool::drain();  // the last reference: its listener goes with it
    EXPECT_EQ(events().listenerCount(), 1u);
}

TEST_F(Input, AClaimerHiddenDuringItsTouchIsToldItEnded) {
    Node* n = Node::create();
    layer->addChild(n);
    recordOn(n, "n");
    events().touchBegan(1, Vec2(1, 1));
    // The claimer gets a single cancel in place of the move, and the later end brings nothing
    // more, so every began is still closed once.
    n->setVisible(false);
    events().touchMoved(1, Vec2(2, 2));
    events().touchEnded(1, Vec2(2, 2));
    EXPECT_EQ(seen, (Seen{"n began", "n cancelled"}));
}

TEST_F(Input, ListenersRemovedDuringDispatchAreSkippedSafely) {
    Node* top = Node::create();
    Node* mid = Node::create();
    layer->addChild(mid, 1);
    layer->addChild(top, 2);
    ListenerId midId = recordOn(mid, "mid");
    TouchHandlers remover;
    // Not swallowing, and returning false below, lets the touch travel on past the removed nodes
    // to the layer.
    remover.swallow = false;
    remover.began = [&](Touch&) {
        seen.push_back("top began");
        // mid is next in line for this very touch, so the dispatch under way must notice that its
        // listener is gone.
        events().removeListener(midId);
        mid->removeFromParent();
        top->removeFromParent();  // its own node, inside its own handler
        return false;
    };
    events().addTouchListener(top, remover);
    recordOn(layer, "layer");
    events().touchBegan(1, Vec2(1, 1));
    EXPECT_EQ(seen, (Seen{"top began", "layer began"}));
    // Only the layer's listener is left: mid's was removed by id and top's went with its node.
    EXPECT_EQ(events().listenerCount(), 1u);
}

TEST_F(Input, ANodeRemovedByItsMenuCallbackLivesUntilItReturns) {
    Layer* dialog = Layer::create();
    layer->addChild(dialog);
    Menu* m = Menu::create();
    dialog->addChild(m);
    // Stays -1 if the callback never runs, which sets that apart from the expected 0.
    int after = -1;
    // The pressed image may be null; the item then has a single sprite child, which the count at
    // the end relies on.
    MenuItem* item =
        MenuItem::create(sprite("ok.png", 80, 80), nullptr, [&, dialog](MenuItem* self) {
            dialog->removeFromParent();
            after = self->isSelected() ? 1 : 0;  // the item is still there to ask
        });
    item->setPosition(300, 300);
    m->addChild(item);
    frames(1);  // drain creation references: only the tree holds them now
    std::size_t live = Node::liveCount();
    tap(Vec2(300, 300));
    // The item has already dropped its selected state by the time the callback runs.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Node::liveCount(), live - 4);  // dialog, menu, item, sprite
}

TEST_F(Input, KeyReleasesReachEveryVisibleRunningOwner) {
    std::vector<std::string> keys;
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    events().addKeyListener(
        a, [&](KeyCode k) { keys.push_back(k == KeyCode::Back ? "a back" : "a"); });
    events().addKeyListener(b, [&](KeyCode) { keys.push_back("b"); });
    events().keyReleased(KeyCode::Back);
    // Keys are not swallowed, so both owners hear the release. The siblings have equal z, and b
    // arrived later and lies on top, so it comes first.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a back"}));
    keys.clear();
    b->setVisible(false);
    events().keyReleased(KeyCode::Escape);
    EXPECT_EQ(keys, std::vector<std::string>{"a"});
}

TEST_F(Input, ANodeThatClipsItsChildrenKeepsTouchesAndDrawingInside) {
    recordOn(layer, "below");
    Node* box = Node::create();
    box->setContentSize(Size(200, 200));
    box->setPosition(100, 100);
    // Centred on the box's corner at (100, 100), it spans -400 to 600 in world units, so (400,
    // 400) is on it while the box ends at 300.
    Node* inner = sprite("inner.png", 1000, 1000);  // far larger than the box
    box->addChild(inner);
    layer->addChild(box);
    // This listener claims any touch it is offered, so only the box's clip can keep the second tap
    // from it.
    recordOn(inner, "inner");
    box->setClipsChildren(true);
    tap(Vec2(150, 150));
    tap(Vec2(400, 400));  // on the inner node, outside the box
    EXPECT_EQ(seen, (Seen{"inner began", "inner ended", "below began", "below ended"}));
    fake::Renderer r;
    dir->mainLoop(0.025f, &r);
    EXPECT_EQ(r.names(), (std::vector<std::string>{"clip", "inner.png", "unclip"}));
    EXPECT_EQ(r.ops[0].clip, Rect(100, 100, 200, 200));

    seen.clear();
    box->setClipsChildren(false);
    tap(Vec2(400, 400));
    EXPECT_EQ(seen, (Seen{"inner began", "inner ended"}));
}

TEST_F(Input, AContainerTakesOverATouchClaimedInsideIt) {
    // outer > mid > child: outer takes a touch once it has moved 30 units,
    // mid never does.
    Node* outer = Node::create();
    Node* mid = Node::create();
    Node* child = Node::create();
    layer->addChild(outer);
    outer->addChild(mid);
    mid->addChild(child);
    recordOn(child, "child");
    auto container = [this](Node* owner, const std::string& name, float after) {
        TouchHandlers h = recording(name);
        // The distance is measured from where the touch began, not from the last move, and must
        // exceed the limit. A listener with takeOver still hears began after a child has swallowed
        // the touch.
        h.takeOver = [after](Touch& t) { return t.location.distance(t.startLocation) > after; };
        events().addTouchListener(owner, h);
    };
    // A limit no touch here can reach, so mid watches but never takes.
    container(mid, "mid", 1e9f);
    container(outer, "outer", 30);

    events().touchBegan(1, Vec2(10, 10));
    events().touchMoved(1, Vec2(20, 10));
    // Now 40 units from the start, over the limit of 30. The child and mid are cancelled first,
    // then outer receives this same move, so it notes two moves in all.
    events().touchMoved(1, Vec2(50, 10));  // outer takes it here
    events().touchMoved(1, Vec2(60, 10));
    events().touchEnded(1, Vec2(60, 10));
    EXPECT_EQ(seen,
              (Seen{"child began", "mid began", "outer began", "child moved", "child cancelled",
                    "mid cancelled", "outer moved", "outer moved", "outer ended"}));

    // Never taken: the containers learn that it is over.
    seen.clear();
    events().touchBegan(2, Vec2(10, 10));
    // Only 5 units away, so the child keeps the touch to its end and the waiting containers get a
    // cancel instead.
    events().touchMoved(2, Vec2(15, 10));
    events().touchEnded(2, Vec2(15, 10));
    EXPECT_EQ(seen, (Seen{"child began", "mid began", "outer began", "child moved", "child ended",
                          "mid cancelled", "outer cancelled"}));
}

TEST_F(Input, TouchLocationsConvertToNodeSpace) {
    Layer* offset = Layer::create();
    offset->setPosition(180, 0);
    scene->addChild(offset);
    Vec2 local;
    TouchHandlers h;
    h.began = [&](Touch& t) {
        // Touch locations are in world units: x = 720 less the layer's offset of 180 gives 540,
        // and y is unchanged.
        local = offset->convertToNodeSpace(t.getLocation());
        return true;
    };
    events().addTouchListener(offset, h);
    events().touchBegan(7, Vec2(720, 960));
    EXPECT_EQ(local, Vec2(540, 960));
}

}  // namespace
