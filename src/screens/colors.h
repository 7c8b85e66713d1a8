// The colours the screens' layouts use, as 0x00BBGGRR values, named once.
#pragma once

#include "runtime/types.h"

namespace valdrin::screens::colors {

inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kRed = 0x000000FF;
inline constexpr Color kGreen = 0x0000FF00;
inline constexpr Color kBlue = 0x00FF0000;
inline constexpr Color kCyan = 0x00FFFF00;
inline constexpr Color kMagenta = 0x00FF00FF;
inline constexpr Color kLightGreen = 0x0080FF80;
inline constexpr Color kDarkGreen = 0x0000C000;  // the Animal and forest fields
inline constexpr Color kGrey = 0x00808080;
inline constexpr Color kPurple = 0x00C000C0;

} // namespace valdrin::screens::colors
