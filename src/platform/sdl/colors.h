// The runtime's resolved colours as SDL draws them.
#pragma once

#include "runtime/system_colors.h"

#include <SDL.h>

namespace valdrin::sdl {

inline SDL_Color to_sdl(Rgb c) { return SDL_Color { c.r, c.g, c.b, 255 }; }
inline SDL_Color to_sdl(Color color) { return to_sdl(to_rgb(color)); }

} // namespace valdrin::sdl
