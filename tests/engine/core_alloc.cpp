// A steady frame allocates nothing: the director's step path (posted tasks,
// schedules, actions, the pool) must not touch the heap once warm.
#include <atomic>
#include <cstdlib>
#include <new>

#include "FakePlatform.h"

// The replacement pair below is malloc/free on purpose; GCC sees the free
// inlined next to a new-expression and objects.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocs{0};
}

namespace {
void* counted(std::size_t n) noexcept {
    ++gAllocs;
    return std::malloc(n ? n : 1);
}
}  // namespace

// Every plain form, so no pointer crosses between this heap and another.
void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace eng;

namespace {

class Steady : public fake::CoreTest {};

TEST_F(Steady, AFrameOfABusySceneAllocatesNothing) {
    platform.gfx.fonts.insert("f.ttf");
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int ticks = 0;
    for (int i = 0; i < 300; ++i) {
        Node* n = i % 10 ? static_cast<Node*>(sprite("s.png", 20, 20))
                         : Label::createWithTTF("12", "f.ttf", 20);
        n->setPosition(float(i), float(i));
        if (i % 3 == 0) n->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
        if (i % 7 == 0)
            n->runAction(RepeatForever::create(Sequence::create(
                {DelayTime::create(0.1f), CallFunc::create([&ticks] { ++ticks; })})));
        if (i % 25 == 0) n->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
        layer->addChild(n, i % 5);
    }
    ScrollView* sv = ScrollView::create(Size(100, 100));
    layer->addChild(sv);
    frames(3);
    const long counted = gAllocs.load();
    Node::create();  // the counter sees the heap at all
    EXPECT_GT(gAllocs.load(), counted);
    frames(1);
    const long before = gAllocs.load();
    frames(100);
    EXPECT_EQ(gAllocs.load() - before, 0);
    EXPECT_GT(ticks, 0);
}

// Presenting allocates nothing either once warm: the frame's draw calls,
// their comparison with the last frame and the damage reuse their storage,
// whether the frame is still (nothing drawn) or moving (drawn in part).
TEST_F(Steady, PresentingStillAndMovingFramesAllocatesNothing) {
    Scene* scene = runScene();
    std::vector<Sprite*> moving;
    for (int i = 0; i < 200; ++i) {
        Sprite* s = sprite("s.png", 20, 20);
        s->setPosition(float(i * 5 % 1000), float(i * 9 % 1900));
        scene->addChild(s, i % 4);
        if (i % 50 == 0) moving.push_back(s);
    }
    fake::Renderer r;
    auto frame = [&] { dir->mainLoop(0.025f, &r); };
    for (int i = 0; i < 3; ++i) frame();
    for (Sprite* s : moving) s->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    for (int i = 0; i < 3; ++i) frame();
    long before = gAllocs.load();
    const int drawnBefore = r.drawn;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(gAllocs.load() - before, 0) << "moving";
    EXPECT_EQ(r.drawn - drawnBefore, 100);
    EXPECT_FALSE(r.damage.empty()) << "drawn in part";
    // Stopped where they stand: the next frames are the same picture.
    for (Sprite* s : moving) s->stopAllActions();
    before = gAllocs.load();
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(gAllocs.load() - before, 0) << "still";
    EXPECT_EQ(r.drawn - drawnBefore, 100);
}

}  // namespace
