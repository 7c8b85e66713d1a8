// Our own reader of GIF pictures: the first image of the file, with its
// transparent colour as alpha 0. SDL_image 2.6 can crash on a damaged GIF,
// and a damaged picture must never end the game; this reader checks every
// length and code against the bytes it has.
#pragma once

#include "sdl_handles.h"

#include <span>
#include <string>

namespace valdrin::sdl {

// Larger than any picture of the game by far; a header that claims more is
// damaged, not a picture to draw.
inline constexpr int kLargestPictureSide = 4096;

// The first image as 32-bit ARGB, or null with `error` set.
SurfacePtr decode_gif(std::span<const unsigned char> bytes, std::string& error);

} // namespace valdrin::sdl
