// Runs on a real X server (tests/sdl/with-xvfb.sh): errors the server
// reports must not end the game.
// gtest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/sdl/x11_support.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace valdrin::sdl {
namespace {

Display* sdl_display(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) ? info.info.x11.display : nullptr;
}

TEST(XErrors, RefusedRequestsDoNotEndTheGame)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(start_video(), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gone", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = info.info.x11.display;
    const ::Window gone = info.info.x11.window;
    SDL_DestroyWindow(window);
    XSync(display, False);

    testing::internal::CaptureStderr();
    // What SDL's wake-up does when its window has just been closed.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = gone;
    wake.xclient.format = 8;
    XSendEvent(display, gone, False, NoEventMask, &wake);
    XSync(display, False);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a refused wake-up passes in silence";

    testing::internal::CaptureStderr();
    XMapWindow(display, gone);
    XUnmapWindow(display, gone);
    XSync(display, False);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the X server refused a request"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    SDL_Quit();
}

// SDL sends its wake-ups on a second X connection that only ever writes:
// a refusal waits unread there until SDL_Quit closes that connection, and
// must not end the game with Xlib's "BadWindow (X_SendEvent)" then.
TEST(XErrors, AWakeUpRefusedLongBeforeTheEndStaysSilent)
{
    const int refused_before = refused_wake_ups();
    // Each round sends dozens of wake-ups; another round only if the
    // posting thread never once ran while the game was waiting.
    for (int round = 0; round < 5 && refused_wake_ups() == refused_before; ++round) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        ASSERT_EQ(start_video(), 0) << SDL_GetError();

        // A window SDL still counts as its newest, so its wake-ups go
        // there, but which the server has closed: a world window closed
        // while a wake-up to it was on its way.
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        const ::Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
        XSync(other, False);
        SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(gone));
        ASSERT_NE(window, nullptr) << SDL_GetError();
        XSync(sdl_display(window), False);
        XDestroyWindow(other, gone);
        XSync(other, False);

        // Events posted by another thread (as SDL's audio does) wake the
        // waiting game through SDL's wake-up.
        std::atomic<bool> stop { false };
        std::thread poster([&] {
            while (!stop) {
                SDL_Event posted {};
                posted.type = SDL_USEREVENT;
                SDL_PushEvent(&posted);
                SDL_Delay(1);
            }
        });
        SDL_Event event;
        for (int wait = 0; wait < 20; ++wait)
            SDL_WaitEventTimeout(&event, 10);
        stop = true;
        poster.join();

        SDL_DestroyWindow(window);
        SDL_Quit();  // without our handler under SDL's, Xlib ends the program here
        XCloseDisplay(other);
    }
    EXPECT_GT(refused_wake_ups(), refused_before) << "SDL's wake-ups never reached the closed window";
}

} // namespace
} // namespace valdrin::sdl
