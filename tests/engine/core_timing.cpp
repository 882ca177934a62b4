// Actions and schedules: timing at 40 frames per second, exact end states,
// what runs when, and stopping on removal.
#include <limits>

#include "FakePlatform.h"

using namespace eng;

namespace {

// Gives each test a running scene with one node on stage, since actions and schedules advance only
// there. Unless a test steps the loop itself, a frame is 0.025 s.
class Timing : public fake::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(Timing, ActionsEndExactlyOnTheirTargetAfterTheirDuration) {
    // The frame count is the duration divided by 0.025: 0.2 s is 8 frames, 0.3 s is 12 and 0.7 s
    // is 28. The sequence adds its two parts, 0.1 and 0.1, to 8.
    struct Case {
        const char* name;
        // A function and not an action, so that each one is created in its own turn and not when
        // the table is built.
        std::function<Action*()> make;
        std::function<void(Node*)> prepare;
        std::function<bool(Node*)> atEnd;
        int frames;  // of 0.025 s
    } cases[] = {
        {"move-to 0.2", [] { return MoveTo::create(0.2f, Vec2(333.3f, -17.1f)); },
         [](Node* n) { n->setPosition(10, 10); },
         [](Node* n) { return n->getPosition() == Vec2(333.3f, -17.1f); }, 8},
        {"fade-out 0.2", [] { return FadeOut::create(0.2f); }, [](Node* n) { n->setOpacity(200); },
         [](Node* n) { return n->getOpacity() == 0; }, 8},
        {"fade-in 0.3", [] { return FadeIn::create(0.3f); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return n->getOpacity() == 255; }, 12},
        {"rotate-by 0.7", [] { return RotateBy::create(0.7f, -270.f); },
         [](Node* n) { n->setRotation(10); }, [](Node* n) { return n->getRotation() == -260.f; },
         28},
        {"sequence",
         [] {
             return Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.1f, Vec2(5, 5))});
         },
         [](Node* n) { n->setPosition(0, 0); },
         [](Node* n) { return n->getPosition() == Vec2(5, 5); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(node);
        node->runAction(c.make());
        frames(c.frames - 1);
        // Together with the check after the next frame this pins the end to a single frame. The
        // end states are compared exactly, so the last step must land on the target without
        // rounding error.
        EXPECT_FALSE(c.atEnd(node)) << "ended a frame early";
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        frames(1);
        EXPECT_TRUE(c.atEnd(node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Timing, MoveToIsHalfWayAtHalfTime) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.2f, Vec2(100, -40)));
    // Four frames are 0.1 s, half of the duration.
    frames(4);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -20, 1e-3);
}

TEST_F(Timing, ActionStartedInAFrameTakesItsFirstStepInTheNext) {
    node->setPosition(0, 0);
    node->scheduleOnce([this](float) { node->runAction(MoveTo::create(0.1f, Vec2(100, 0))); }, 0.f,
                       "start");
    frames(1);  // the schedule starts the move in this frame's schedule pass
    // The move must not step in the frame that started it, or it would be a frame ahead of its
    // duration.
    EXPECT_EQ(node->getPositionX(), 0);
    frames(1);
    // One step of 0.025 s out of 0.1 s is a quarter of the 100 units.
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
}

TEST_F(Timing, CallBacksInASequenceRunInTheFrameTheirDelayEnds) {
    std::vector<std::uint64_t> calls;
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back(dir->getFrameCount()); }),
         DelayTime::create(0.05f),
         CallFunc::create([&] { calls.push_back(dir->getFrameCount()); })}));
    frames(10);
    // The first delay ends with frame 4, at 0.1 s, and the second with frame 6, at 0.15 s. A
    // callback takes no time, so the second delay isn't pushed back by a frame.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{4, 6}));
}

TEST_F(Timing, RepeatForeverKeepsItsRhythm) {
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })})));
    // Uneven frames that add up to 4 s: the left-over time carries over.
    for (int i = 0; i < 100; ++i) {
        // Each pass adds 0.04 s, so 0.1 s often falls inside a frame. The first call comes at 0.11
        // s, and the 0.01 s too much must count towards the next round, or fewer than 40 calls
        // would fit into 4 s.
        dir->mainLoop(0.03f);
        dir->mainLoop(0.01f);
    }
    EXPECT_EQ(count, 40);
    node->stopAllActions();
    // These 0.2 s would have brought two more calls.
    frames(8);
    EXPECT_EQ(count, 40);
}

TEST_F(Timing, NodeRemovedByItsOwnCallBackStaysAliveUntilItReturns) {
    Sprite* s = sprite("a.png", 10, 10);
    scene->addChild(s);
    bool ran = false;
    s->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&, s] {
                                       // This drops the scene's reference while the node's own
                                       // action is still running, so something else must hold the
                                       // node until the callback returns. The move that follows in
                                       // the sequence must never start.
                                       s->removeFromParent();
                                       // Still usable here (AddressSanitizer would object).
                                       ran = s->getParent() == nullptr && s->getOpacity() == 255;
                                   }),
                                   MoveTo::create(1.f, Vec2(1000, 1000))}));
    frames(3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dir->getScheduler()->actionCount(), 0u);
    EXPECT_EQ(Node::liveCount(), nodesBefore + 2);  // scene and node only
}

TEST_F(Timing, NothingRunsWhileTheNodeIsOffStageOrTheLoopIsStopped) {
    Node* loose = Node::create();
    RefPtr<Node> held(loose);  // off stage: nothing else holds it
    int fired = 0;
    loose->runAction(MoveTo::create(0.1f, Vec2(50, 50)));
    loose->schedule([&](float) { ++fired; }, 0.f, "t");
    frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    EXPECT_EQ(fired, 0);
    scene->addChild(loose);
    // The scene holds the node from here on; letting go before addChild would have destroyed it.
    held = nullptr;
    dir->stopAnimation();
    const auto before = dir->getFrameCount();
    frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(dir->getFrameCount(), before);
    dir->startAnimation();
    frames(4);
    // The full 0.1 s move takes these four frames, so no time was counted while the node was off
    // stage or the loop was stopped.
    EXPECT_EQ(loose->getPosition(), Vec2(50, 50));
    EXPECT_EQ(fired, 4);
}

TEST_F(Timing, FourFramesOfAQuarterTickFireATenthOfASecond) {
    std::vector<float> got;
    node->schedule([&](float dt) { got.push_back(dt); }, 0.1f, "tick");
    frames(3);
    EXPECT_TRUE(got.empty());
    // With the first three this makes 40 frames, or 1 s, which is ten intervals.
    frames(37);
    ASSERT_EQ(got.size(), 10u);
    for (float dt : got) EXPECT_NEAR(dt, 0.1f, 1e-4);
}

TEST_F(Timing, EachCallIsGivenTheSecondsSinceTheLastOnUnevenFrames) {
    // A window's frames come a little late or early; what a tick is told
    // must add up to the time gone by, or every timer summing it runs fast.
    std::vector<float> got;
    node->schedule([&](float dt) { got.push_back(dt); }, 0.1f, "tick");
    // The first four steps add up to 0.110 s, so the first call comes late and must be told 0.110,
    // not the nominal 0.1.
    const float steps[] = {0.026f, 0.031f, 0.024f, 0.029f, 0.027f};
    double stepped = 0, atLastCall = 0;
    for (int i = 0; i < 400; ++i) {
        const std::size_t before = got.size();
        dir->mainLoop(steps[i % 5]);
        stepped += steps[i % 5];
        // Time after the last call hasn't been reported to anyone yet, so the sum is compared with
        // the clock at that call.
        if (got.size() != before) atLastCall = stepped;
    }
    double told = 0;
    for (float dt : got) told += dt;
    EXPECT_NEAR(told, atLastCall, 1e-3);
    // Still ten calls a second: the remainder keeps the rhythm.
    EXPECT_NEAR(static_cast<double>(got.size()), stepped * 10, 1.0);
}

TEST_F(Timing, OneShotFiresOnceAfterItsDelay) {
    int fired = 0;
    float passed = 0;
    node->scheduleOnce([&](float dt) { ++fired, passed = dt; }, 0.5f, "init");
    EXPECT_TRUE(node->isScheduled("init"));
    // 0.5 s is 20 frames, so the call is due in the very next one.
    frames(19);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(passed, 0.5f, 1e-4);
    EXPECT_FALSE(node->isScheduled("init"));
    frames(40);
    EXPECT_EQ(fired, 1);
}

TEST_F(Timing, AScheduleFiresAtMostOncePerFrame) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "tick");
    // Ten intervals pass in this one frame, yet only one call is made.
    dir->mainLoop(1.0f);  // a stall
    EXPECT_EQ(fired, 1);
    frames(1);
    EXPECT_EQ(fired, 2);  // one interval was kept, not ten
    // The kept interval was used up by the last call; the little time since then is far below 0.1
    // s.
    frames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timing, KeysArePerNodeAndReschedulingReplaces) {
    Node* other = Node::create();
    scene->addChild(other);
    int a = 0, b = 0, c = 0;
    node->schedule([&](float) { ++a; }, 0.f, "k");
    other->schedule([&](float) { ++b; }, 0.f, "k");
    // Same node and same key as the first schedule, so this replaces it before it has run once.
    // The other node's "k" is untouched.
    node->schedule([&](float) { ++c; }, 0.f, "k");
    frames(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    other->unschedule("k");
    frames(1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
}

TEST_F(Timing, ACallbackMayUnscheduleItselfOrItsNode) {
    int self = 0;
    // Removes the entry that is being run, so the scheduler must cope with its list changing
    // during the call.
    node->schedule([&](float) { ++self, node->unschedule("me"); }, 0.f, "me");
    Node* doomed = Node::create();
    scene->addChild(doomed);
    int doomedTicks = 0;
    doomed->schedule([&, doomed](float) { ++doomedTicks, doomed->removeFromParent(); }, 0.f, "x");
    // Gives the node an action as well, so the counts below show that removal drops both kinds of
    // work.
    doomed->runAction(RotateBy::create(1, 90));
    frames(5);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(doomedTicks, 1);
    EXPECT_EQ(dir->getScheduler()->scheduleCount(), 0u);
    EXPECT_EQ(dir->getScheduler()->actionCount(), 0u);
}

}  // namespace

namespace {

// Frames with nothing due: skipped as idle by the director, slept through
// by a backend.
class IdleFrames : public Timing {};

TEST_F(IdleFrames, OnlyTheFramesThatFireOrStepHaveWorkAndTheSumsAreAnUpdatesOwn) {
    // A tick, a one-shot and a two-second clock on uneven frames: each call
    // is told exactly the float sum that an update of every frame makes.
    std::vector<float> ticks, clock;
    int shots = 0;
    node->schedule([&](float dt) { ticks.push_back(dt); }, 0.1f, "tick");
    node->schedule([&](float dt) { clock.push_back(dt); }, 2.f, "clock");
    node->scheduleOnce([&](float) { ++shots; }, 0.5f, "once");
    const float steps[] = {0.025f, 0.026f, 0.024f, 0.031f, 0.019f};
    float tickSum = 0, clockSum = 0;
    std::vector<float> wantTicks, wantClock;
    const std::uint64_t busyBefore = dir->getBusyFrameCount();
    int firing = 0;
    for (int i = 0; i < 400; ++i) {
        const float dt = steps[i % 5];
        // What the scheduler would do with every frame, by hand.
        tickSum += dt;
        clockSum += dt;
        const std::size_t calls = ticks.size() + clock.size() + static_cast<std::size_t>(shots);
        dir->mainLoop(dt);
        if (ticks.size() + clock.size() + static_cast<std::size_t>(shots) != calls) ++firing;
        if (ticks.size() > wantTicks.size()) {
            wantTicks.push_back(tickSum);
            tickSum = 0;
        }
        if (clock.size() > wantClock.size()) {
            wantClock.push_back(clockSum);
            clockSum = 0;
        }
    }
    EXPECT_EQ(ticks, wantTicks);
    EXPECT_EQ(clock, wantClock);
    EXPECT_EQ(shots, 1);
    EXPECT_GE(ticks.size(), 100u);
    // Work in the frames that called something, and in no other.
    EXPECT_EQ(dir->getBusyFrameCount() - busyBefore, static_cast<std::uint64_t>(firing));
    EXPECT_LT(firing, 130);
}

TEST_F(IdleFrames, TheTimeUntilDueIsTheNextTickOrNoneAndARunningActionWantsEveryFrame) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(dir->timeUntilDue(), inf);
    node->schedule([](float) {}, 0.1f, "tick");
    EXPECT_NEAR(dir->timeUntilDue(), 0.1, 1e-3);
    frames(1);
    EXPECT_NEAR(dir->timeUntilDue(), 0.075, 1e-3);
    // Off the stage a node's schedules wait, and want nothing.
    RefPtr<Node> off(Node::create());
    off->schedule([](float) {}, 0.01f, "fast");
    off->runAction(RotateBy::create(1.f, 90.f));
    EXPECT_NEAR(dir->timeUntilDue(), 0.075, 1e-3);
    // An action on the stage steps every frame; when it ends, the tick again.
    int steps = 0;
    node->runAction(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++steps; })}));
    EXPECT_EQ(dir->timeUntilDue(), 0);
    const std::uint64_t busy = dir->getBusyFrameCount();
    frames(8);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(dir->getBusyFrameCount() - busy, 8u);
    EXPECT_GT(dir->timeUntilDue(), 0);
    // A posted task or a scene waiting to come in is due at once; stopped,
    // only a posted task is.
    dir->postToMainThread([] {});
    EXPECT_EQ(dir->timeUntilDue(), 0);
    frames(1);
    dir->replaceScene(Scene::create());
    EXPECT_EQ(dir->timeUntilDue(), 0);
    frames(1);
    dir->stopAnimation();
    EXPECT_EQ(dir->timeUntilDue(), inf);
    int woken = 0;
    dir->setWakeUp([&] { ++woken; });
    dir->postToMainThread([] {});
    dir->setWakeUp(nullptr);
    EXPECT_EQ(woken, 1);
    EXPECT_EQ(dir->timeUntilDue(), 0);
    dir->startAnimation();
}

}  // namespace
