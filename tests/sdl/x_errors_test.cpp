// Runs on a real X server (tests/sdl/with-xvfb.sh): errors the server
// reports must not end the game.
// gtest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/sdl/x11_support.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

namespace valdrin::sdl {
namespace {

TEST(XErrors, RefusedRequestsDoNotEndTheGame)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    survive_x_errors();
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

} // namespace
} // namespace valdrin::sdl
