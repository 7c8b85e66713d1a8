// Basic units of the game: time, twips, colours and fonts.
//
// Every position and size is in twips (15 per pixel at the reference 96 dots
// per inch) and every colour a 0x00BBGGRR value, as the screen layouts give
// them; a value 0x800000nn names a system colour that the platform maps.
#pragma once

#include <cstdint>
#include <string>

namespace valdrin {

using Millis = std::int64_t;
using Twips = float;
using Color = std::uint32_t;

inline constexpr Twips kTwipsPerPixel = 15.0f;

// System colours used by the layouts.
inline constexpr Color kMenuText = 0x80000007;
inline constexpr Color kButtonFace = 0x8000000F;
inline constexpr Color kButtonText = 0x80000012;

constexpr bool is_system_color(Color c) { return (c & 0xFF000000u) == 0x80000000u; }

// A position or size as the trace and the scenario scripts write it: whole
// twips without a decimal point.
std::string twips_text(Twips v);

struct Font {
    std::string face;      // empty: the platform's default dialog font
    float points { 8.25f };
    bool bold { false };
    friend bool operator==(const Font&, const Font&) = default;
};

// The two fonts every layout uses: Arial bold, and the splash screen's script face.
inline Font arial_bold(float points) { return Font { "Arial", points, true }; }

enum class Alignment { Left, Center };

struct TwipsPoint {
    Twips x { 0 };
    Twips y { 0 };
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

} // namespace valdrin
