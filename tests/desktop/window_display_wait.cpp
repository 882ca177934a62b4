// The window's wait on its X connection, on a real X server (Xvfb): it
// sleeps through a still screen and ends for everything SDL's own wait
// ends for: input on the connection, a request still unsent that brings an
// answer, an event Xlib has read already, a wake from another thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "sdl/WindowManager.h"
#include "support/XServer.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

TEST(DisplayWait, SleepsThroughNothingAndEndsForWhatSdlsWaitEndsFor) {
    const std::string display = xserver::display();
    ASSERT_FALSE(display.empty());
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);  // over the tests' dummy driver
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(win, &info));
    Display* x = info.info.x11.display;
    const Window w = info.info.x11.window;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = w;
    message.xclient.format = 32;
    message.xclient.message_type = XInternAtom(x, "BRAINVALE_TEST", False);

    eng::DisplayWait wait(win);
    ASSERT_TRUE(wait.usable());
    // What the window's making brought is taken first.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_Delay(20);
        }
    };
    auto timed = [&](int ms) {
        const auto start = std::chrono::steady_clock::now();
        const bool got = wait.wait(ms);
        return std::pair{
            got, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
    };
    constexpr int kLong = 20000;  // what a missed wake would sleep
    settle();

    auto [got, took] = timed(200);
    EXPECT_FALSE(got) << "nothing came, yet the wait ended";
    EXPECT_GE(took, 0.19);

    // Sent to its own window, the message comes back from the server; the
    // request is still in Xlib's buffer until the wait sends it.
    XSendEvent(x, w, False, NoEventMask, &message);
    std::tie(got, took) = timed(kLong);
    EXPECT_TRUE(got);
    EXPECT_LT(took, 10) << "an unsent request was left waiting";
    settle();

    // A round trip reads the message into Xlib's queue: the connection
    // has nothing more, yet there is an event.
    XSendEvent(x, w, False, NoEventMask, &message);
    XSync(x, False);
    std::tie(got, took) = timed(kLong);
    EXPECT_TRUE(got);
    EXPECT_LT(took, 10) << "an event Xlib had read was left waiting";
    settle();

    std::thread waker([&] {
        SDL_Delay(50);
        wait.wake();
    });
    std::tie(got, took) = timed(kLong);
    waker.join();
    EXPECT_TRUE(got);
    EXPECT_LT(took, 10);

    // A wake before the wait is not lost, and it is taken once.
    wait.wake();
    std::tie(got, took) = timed(kLong);
    EXPECT_TRUE(got);
    EXPECT_LT(took, 10);
    EXPECT_FALSE(timed(100).first);

    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
