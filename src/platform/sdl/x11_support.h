// What SDL 2.26 does not do for the game's windows on X11 by itself. The
// calls do nothing special where the windows are not X11's.
#pragma once

#include <SDL.h>

namespace valdrin::sdl {

// A fixed window gets a title bar with a close button only: the window
// manager is asked to offer no minimise or maximise button.
void allow_only_close_button(SDL_Window* window);

// SDL_Init(SDL_INIT_VIDEO), with the game's X error handler in place
// first. Xlib ends the program on any error the X server reports; ours
// lets the refused wake-ups pass in silence (SDL 2.26 sends its wake-up
// message to the window it waits on, which the game may close meanwhile)
// and says any other error once on stderr, and the game goes on.
//
// It must come before SDL_Init: SDL keeps the handler it finds then and
// puts it back as it shuts down, before it closes the second X connection
// that carries its wake-ups, and a refusal waiting on that connection is
// read only as it closes. Installed after SDL_Init, ours would be gone by
// then and Xlib's own would print the refusal and end the program.
// Returns what SDL_Init returns.
int start_video();

// How many of SDL's wake-ups the X server has refused so far.
int refused_wake_ups();

} // namespace valdrin::sdl
