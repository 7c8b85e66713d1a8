// Colour values of the layouts (0x00BBGGRR, or 0x800000nn for a system
// colour) turned into what SDL draws with.
#pragma once

#include "runtime/types.h"

#include <SDL.h>

namespace valdrin::sdl {

// The classic desktop scheme the game was laid out on.
SDL_Color system_color(int index);
SDL_Color to_sdl(Color color);

// Shades of the classic 3D look, by their system colour numbers.
inline constexpr Color kFace = 0x8000000F;
inline constexpr Color kShadow = 0x80000010;
inline constexpr Color kGrayText = 0x80000011;
inline constexpr Color kHighlight = 0x80000014;
inline constexpr Color kDarkShadow = 0x80000015;
inline constexpr Color kLight = 0x80000016;
inline constexpr Color kWindow = 0x80000005;
inline constexpr Color kWindowText = 0x80000008;
// Selected text: white on navy.
inline constexpr Color kSelection = 0x8000000D;
inline constexpr Color kSelectionText = 0x8000000E;

} // namespace valdrin::sdl
