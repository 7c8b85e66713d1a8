// Colour values of the layouts (0x00BBGGRR, or 0x800000nn for a system
// colour) resolved to the red, green and blue that are drawn.
#pragma once

#include "types.h"

#include <compare>
#include <cstdint>

namespace valdrin {

struct Rgb {
    std::uint8_t r { 0 };
    std::uint8_t g { 0 };
    std::uint8_t b { 0 };
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The classic desktop scheme the game was laid out on.
Rgb system_color(int index);
Rgb to_rgb(Color color);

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

} // namespace valdrin
