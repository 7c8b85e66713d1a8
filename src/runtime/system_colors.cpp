#include "system_colors.h"

#include <array>

namespace valdrin {

namespace {

// 0xRRGGBB by system colour number.
constexpr std::array<std::uint32_t, 25> kScheme = {
    0xC0C0C0,  //  0 scroll bar
    0x008080,  //  1 desktop
    0x000080,  //  2 active title bar
    0x808080,  //  3 inactive title bar
    0xC0C0C0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 title bar text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x000080,  // 13 selected item
    0xFFFFFF,  // 14 selected text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive title bar text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3D dark shadow
    0xDFDFDF,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
};

} // namespace

Rgb system_color(int index)
{
    const std::uint32_t rgb = index >= 0 && index < int(kScheme.size()) ? kScheme[index] : 0x000000;
    return Rgb { std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb) };
}

Rgb to_rgb(Color color)
{
    if (is_system_color(color))
        return system_color(int(color & 0xFF));
    return Rgb { std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16) };
}

} // namespace valdrin
