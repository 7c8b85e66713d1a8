// What SDL 2.26 does not do for the game's windows on X11 by itself. Both
// calls do nothing where the windows are not X11's.
#pragma once

#include <SDL.h>

namespace valdrin::sdl {

// A fixed window gets a title bar with a close button only: the window
// manager is asked to offer no minimise or maximise button.
void allow_only_close_button(SDL_Window* window);

// Xlib ends the program on any error the X server reports. SDL 2.26 can
// send its wake-up message to a window the game has just closed, which
// the server refuses: that one is harmless and passes in silence; any
// other is said once on stderr, and the game goes on.
void survive_x_errors();

} // namespace valdrin::sdl
