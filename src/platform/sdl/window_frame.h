// What SDL cannot say about a window's frame on its own.
#pragma once

#include <SDL.h>

namespace valdrin::sdl {

// A fixed window gets a title bar with a close button only: the window
// manager is asked to offer no minimise or maximise button. Does nothing
// where the windows are not X11's.
void allow_only_close_button(SDL_Window* window);

} // namespace valdrin::sdl
