// The desktop window's mouse and fingers as touches: a drag that leaves the
// window goes on, and ends, on its edge, as a finger does on a phone.
#include <vector>

#include "backend_support.h"
#include "sdl/SdlInput.h"

using namespace eng;
using namespace backend_test;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Seen {
    std::vector<Vec2> began, moved, ended;
};

TEST(SdlTouchInput, DragsLeavingTheWindowGoOnAlongItsEdge) {
    Scratch scratch;
    // A half-size window: 540 x 960 window units over a 1080 x 1920 frame.
    HeadlessHost host(scratch.options({1080, 1920}));
    TestApp app;
    app.build = [] { return Scene::create(); };
    ASSERT_TRUE(host.launch(app));
    Director* d = Director::getInstance();
    Seen seen;
    TouchHandlers h;
    h.began = [&](Touch& t) {
        seen.began.push_back(t.location);
        return true;
    };
    h.moved = [&](Touch& t) { seen.moved.push_back(t.location); };
    h.ended = [&](Touch& t) { seen.ended.push_back(t.location); };
    d->getEventDispatcher()->addTouchListener(d->getRunningScene(), h);
    const View& view = *d->getView();

    SdlTouchInput input;
    EventDispatcher& ev = *d->getEventDispatcher();
    // A half-size window, 540 x 960, over the 1080 x 1920 frame.
    for (const SDL_Event& e :
         {mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), mouseMotion(-200, 480), mouseMotion(900, -50),
          mouseButton(SDL_MOUSEBUTTONUP, 700, 1300), finger(SDL_FINGERDOWN, 0.5f, 0.5f),
          finger(SDL_FINGERMOTION, 1.6f, 0.5f), finger(SDL_FINGERUP, -0.3f, 1.2f)})
        EXPECT_TRUE(input.handle(e, ev, view, 540, 960));

    auto expectAt = [](const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x, want[i].x, 2);
            EXPECT_NEAR(got[i].y, want[i].y, 2);
        }
    };
    expectAt(seen.began, {{540, 960}, {540, 960}});
    // The mouse on the left edge, then the top-right corner; the finger on
    // the right edge.
    expectAt(seen.moved, {{0, 960}, {1080, 1920}, {1080, 960}});
    // Released beyond the bottom-right and the bottom-left corners.
    expectAt(seen.ended, {{1080, 0}, {0, 0}});
}

}  // namespace
